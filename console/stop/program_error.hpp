#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace pyrelkin {

// The place in the program where an error was raised, shown by the stop message as two groups
// of four hexadecimal digits. Each raising site has its own fixed place (see error_places.hpp),
// so a user's report of the stop screen says where it happened.
struct ErrorPlace {
  std::uint16_t segment;
  std::uint16_t offset;
};

// An error of a file, a device or the shell. Nothing catches it but main, which ends the
// program through fatalStop with the message. The detail is what another program said about
// it (the spooler's first message line), shown above the message; often empty. The path is
// the file it concerns (a data file, as the program looked for it), never shown by the stop
// screen: the line on standard error after the stop names it; empty for a device.
class ProgramError : public std::runtime_error {
 public:
  ProgramError(const std::string& message, ErrorPlace place, std::string detail = {},
               std::string path = {})
      : std::runtime_error(message),
        place_(place),
        detail_(std::move(detail)),
        path_(std::move(path)) {}
  ErrorPlace place() const { return place_; }
  const std::string& detail() const { return detail_; }
  const std::string& path() const { return path_; }

 private:
  ErrorPlace place_;
  std::string detail_;
  std::string path_;
};

// Ctrl+C typed into an entry line. main answers it with stopOnBreak; the cursor still stands
// right after the typed text, where "*Break*" is written.
struct BreakRequested {};

// Thrown by endProgram to unwind to main, which restores the terminal and exits with status.
struct ProgramEnd {
  int status = 0;
};

}  // namespace pyrelkin
