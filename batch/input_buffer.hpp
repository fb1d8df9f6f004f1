#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pyrelkin {

// The bytes of a buyer file, read from its descriptor in blocks as the readers ask for them;
// the part already taken is dropped at each refill, so a list of any length is read in the
// room of a few blocks.
class InputBuffer {
 public:
  // Reads descriptor (not closed here). Throws InputError on a read error.
  explicit InputBuffer(int descriptor) : descriptor_(descriptor) {}

  // The bytes not taken yet.
  std::string_view rest() const { return std::string_view(data_).substr(position_); }
  // Takes count bytes of the rest.
  void take(std::size_t count) { position_ += count; }
  // Reads another block after the rest; false at the end of the file.
  bool more();
  // Whether the end of the file has been read: no more blocks will come.
  bool ended() const { return ended_; }

 private:
  int descriptor_;
  std::string data_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

}  // namespace pyrelkin
