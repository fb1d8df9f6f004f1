#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/devices/printer.hpp"

namespace pyrelkin {

// A failed write to the output (a full disk, a closed pipe with SIGPIPE ignored).
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command line's output, gathered in a block and written out only between whole records,
// so that a run that stops on a faulty record has written whole records and never a cut line.
// Into a terminal each record goes out as soon as it is whole, so that a person watching sees
// every buyer as it is computed; into a pipe or a file the writes stay large.
class OutputStream {
 public:
  explicit OutputStream(int descriptor);
  // Into memory: each flush appends what was gathered to sink.
  explicit OutputStream(std::string& sink);

  void write(std::string_view bytes) {
    if (bytes.size() > buffer_.size() - size_) grow(bytes.size());
    std::memcpy(buffer_.data() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  void put(char c) {
    if (size_ == buffer_.size()) grow(1);
    buffer_[size_++] = c;
  }
  // Room for at least count bytes at the end, written in place and then taken with advance.
  char* room(std::size_t count) {
    if (count > buffer_.size() - size_) grow(count);
    return buffer_.data() + size_;
  }
  void advance(std::size_t count) { size_ += count; }
  // A record is whole: once a block has gathered (into a terminal, at once), it goes out.
  void recordDone() {
    if (eager_ || size_ >= kBlock) flush();
  }
  // Writes out everything gathered; throws OutputError.
  void flush();

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  static constexpr std::size_t kSmallBlock = 4 * 1024;
  // Room for at least more bytes (one record may be longer than a block).
  void grow(std::size_t more) { buffer_.resize(std::max(buffer_.size() * 2, size_ + more)); }

  int descriptor_;
  std::string* sink_ = nullptr;  // in memory instead of the descriptor
  bool eager_;                   // a terminal: each record goes out when it is whole
  std::string buffer_;           // its first size_ bytes are gathered
  std::size_t size_ = 0;
};

// The printer of the command line's printed copies: the bytes the spooler would be given go to
// the output instead, so the copy can be piped to lp as it stands.
class OutputPrinter final : public PrinterPort {
 public:
  explicit OutputPrinter(OutputStream& out) : out_(out) {}
  void open() override {}
  void write(std::string_view bytes) override { out_.write(bytes); }
  void close() override {}
  void abandon() noexcept override {}

 private:
  OutputStream& out_;
};

}  // namespace pyrelkin
