#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/stop/program_error.hpp"

namespace pyrelkin {

// Where each failure of one data file is raised, so that the stop screen names the file.
struct ReferenceFilePlaces {
  ErrorPlace notFound;    // "File not found"
  ErrorPlace unreadable;  // "Disk-media error"
  ErrorPlace pastEnd;     // "Input past end of file"
  ErrorPlace overflow;    // "Overflow"
};

// The value of one collected text of a data file: tabs are ignored, the longest leading decimal
// (optional sign, digits, optional point and digits, optional exponent: E or D, optional sign,
// digits) counts, and a text without one reads as 0. No value when the number lies beyond the
// single-precision range.
std::optional<float> referenceValue(std::string_view text);

// Reads the numbers of one of the office's data files, one value at a time. The content ends at
// the physical end of the file or at the first Ctrl-Z, whichever comes first. A value ends at a
// comma, a space or a line end: CR LF, or a carriage return or a line feed alone (editors on
// this system end lines with a line feed alone).
class ReferenceFileReader {
 public:
  ReferenceFileReader() = default;
  // A reader over bytes held in memory, as if they were the content of a file.
  ReferenceFileReader(std::string_view content, const ReferenceFilePlaces& places);
  ~ReferenceFileReader();
  ReferenceFileReader(const ReferenceFileReader&) = delete;
  ReferenceFileReader& operator=(const ReferenceFileReader&) = delete;

  // Opens name in folder (a name that differs only in letter case is found too). Only a regular
  // file is taken: anything else (a folder, a FIFO, a device) counts as not found, and is never
  // waited on. Its errors carry the file's whole path (ProgramError::path).
  void open(std::string_view name, const ReferenceFilePlaces& places,
            const std::string& folder = ".");
  // True when nothing but the end of the file remains; spaces and line ends still count as
  // something remaining.
  bool atEnd();
  // The next value; reading at the end of the file throws "Input past end of file", a value
  // too large for single precision "Overflow".
  float readNumber();
  void close();

 private:
  static constexpr int kEnd = -1;
  int peek();
  int get();
  bool fill();

  int descriptor_ = -1;
  std::string buffer_;
  std::size_t position_ = 0;
  bool ended_ = false;  // the physical end or a Ctrl-Z has been met
  ReferenceFilePlaces places_{};
  // The file as the program looked for it, whole, for the errors it raises.
  std::string path_;
};

}  // namespace pyrelkin
