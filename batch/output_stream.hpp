#pragma once

#include <cstddef>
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
class OutputStream {
 public:
  explicit OutputStream(int descriptor) : descriptor_(descriptor) { buffer_.reserve(kBlock * 2); }

  void write(std::string_view bytes) { buffer_.append(bytes); }
  void put(char c) { buffer_.push_back(c); }
  // A record is whole: once a block has gathered, it goes out.
  void recordDone() {
    if (buffer_.size() >= kBlock) flush();
  }
  // Writes out everything gathered; throws OutputError.
  void flush();

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  int descriptor_;
  std::string buffer_;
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
