#include "reference/office_lines.hpp"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "console/characters.hpp"
#include "console/devices/file_lookup.hpp"
#include "console/outside_text.hpp"
#include "console/text.hpp"
#include "state/data_files.hpp"

namespace pyrelkin {

const OfficeLines kBuiltInOfficeLines = {
    "OFFICE NAME NOT YET SET",
    "Write your office's name and address",
    "as four lines in the file OFFICE.TXT",
    "beside the data files (40 characters)",
};

#ifndef PYRELKIN_SAMPLE_OFFICE
#error "PYRELKIN_SAMPLE_OFFICE comes from the build: where the sample office folder is installed"
#endif

const OfficeLines kNoOfficeFilesLines = {
    "NO OFFICE FILES IN THIS FOLDER",
    "Copy the sample office folder from",
    PYRELKIN_SAMPLE_OFFICE,
    "and start pyrelkin in the copy.",
};

namespace {

// The office's data files: a folder without any of them is no office folder (as after the
// package is installed and the program started in the home folder).
bool holdsDataFiles(const std::string& folder) {
  for (const DataFile& file : kDataFiles) {
    if (findOfficeFile(file.name, folder)) return true;
  }
  return false;
}

// Bytes of one line kept before it is cleaned: far more than 40 shown characters can take,
// and a file without line ends cannot fill the memory.
constexpr std::size_t kLongestKeptLine = 4096;

// The mark some editors write at the start of a UTF-8 file: no part of the first line.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string officeLineFrom(std::string_view raw) { return screenTextFrom(raw, kOfficeLineLength); }

OfficeLines loadOfficeLines(const std::string& folder) {
  const auto file = findOfficeFile("OFFICE.TXT", folder);
  if (!file) return holdsDataFiles(folder) ? kBuiltInOfficeLines : kNoOfficeFilesLines;
  const int descriptor = openRegularFile(*file);
  if (descriptor < 0) return kBuiltInOfficeLines;

  // The first four lines, each ended by CR LF, a line feed or a carriage return alone (as the
  // data files' lines are), or by the end of the file; the rest of a long file is never read.
  OfficeLines lines;
  std::size_t filled = 0;
  std::string raw;
  bool afterCarriageReturn = false;  // a line feed right after it ends no second line
  char chunk[512];
  while (filled < lines.size()) {
    const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    for (ssize_t i = 0; i < count && filled < lines.size(); ++i) {
      const char c = chunk[i];
      const bool lineFeedOfCrLf = afterCarriageReturn && c == '\n';
      afterCarriageReturn = c == '\r';
      if (lineFeedOfCrLf) continue;
      if (c == '\r' || c == '\n') {
        lines[filled++] = officeLineFrom(raw);
        raw.clear();
      } else if (filled == 0 && raw.size() == 2 && raw + c == kUtf8ByteOrderMark) {
        raw.clear();
      } else if (raw.size() < kLongestKeptLine) {
        raw.push_back(c);
      }
    }
  }
  if (filled < lines.size() && !raw.empty()) lines[filled] = officeLineFrom(raw);
  ::close(descriptor);
  return lines;
}

int officeLineIndent(std::string_view line) {
  // The quotient is a single-precision figure; halves go to the even neighbour (4.5 -> 4).
  const float half = (39.0f - static_cast<float>(columnsOf(line))) / 2.0f;
  return roundHalfEven(half);
}

}  // namespace pyrelkin
