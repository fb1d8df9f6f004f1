#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace pyrelkin {

// The bytes of a buyer file, read from its descriptor in blocks as the readers ask for them;
// the part already taken is dropped at each refill, so a list of any length is read in the
// room of a few blocks.
class InputBuffer {
 public:
  // Reads descriptor (not closed here). Throws InputError on a read error, and when the file
  // holds more than limit bytes (read no further than one block past it).
  explicit InputBuffer(int descriptor, std::size_t limit = std::numeric_limits<std::size_t>::max())
      : descriptor_(descriptor), limit_(limit) {}
  // A file already in memory: its bytes are the rest, and nothing more is read.
  explicit InputBuffer(std::string_view bytes)
      : descriptor_(-1), limit_(bytes.size()), data_(bytes), ended_(true) {}

  // The bytes not taken yet.
  std::string_view rest() const { return std::string_view(data_).substr(position_); }
  // Takes count bytes of the rest.
  void take(std::size_t count) { position_ += count; }
  // Reads another block after the rest; false at the end of the file.
  bool more();
  // Whether the end of the file has been read: no more blocks will come.
  bool ended() const { return ended_; }

  // Takes the byte order mark some editors write before the first byte, if the rest starts
  // with one.
  void skipByteOrderMark();
  // The place in the rest of its first byte that is not a blank (space, tab, CR, LF), reading
  // blocks until there is one; npos when the file ends first. Each block is scanned once.
  std::size_t firstNotBlank();

 private:
  int descriptor_;
  std::size_t limit_;
  std::size_t read_ = 0;  // bytes read from the descriptor so far
  std::string data_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

}  // namespace pyrelkin
