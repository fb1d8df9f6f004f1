#include "app/office_lines.hpp"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "console/devices/file_lookup.hpp"
#include "console/outside_text.hpp"
#include "console/text.hpp"

namespace pyrelkin {

const OfficeLines kBuiltInOfficeLines = {
    "OFFICE NAME NOT YET SET",
    "Write your office's name and address",
    "as four lines in the file OFFICE.TXT",
    "beside the data files (40 characters)",
};

namespace {

// Bytes of one line kept before it is cleaned: far more than 40 shown characters can take,
// and a file without line ends cannot fill the memory.
constexpr std::size_t kLongestKeptLine = 4096;

}  // namespace

std::string officeLineFrom(std::string_view raw) { return screenTextFrom(raw, kOfficeLineLength); }

OfficeLines loadOfficeLines(const std::string& folder) {
  const auto file = findOfficeFile("OFFICE.TXT", folder);
  if (!file) return kBuiltInOfficeLines;
  const int descriptor = openRegularFile(*file);
  if (descriptor < 0) return kBuiltInOfficeLines;

  // The first four lines, each ended by a line feed or by the end of the file; the rest of a
  // long file is never read.
  OfficeLines lines;
  std::size_t filled = 0;
  std::string raw;
  char chunk[512];
  while (filled < lines.size()) {
    const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    for (ssize_t i = 0; i < count && filled < lines.size(); ++i) {
      if (chunk[i] == '\n') {
        lines[filled++] = officeLineFrom(raw);
        raw.clear();
      } else if (raw.size() < kLongestKeptLine) {
        raw.push_back(chunk[i]);
      }
    }
  }
  if (filled < lines.size() && !raw.empty()) lines[filled] = officeLineFrom(raw);
  ::close(descriptor);
  return lines;
}

int officeLineIndent(std::string_view line) {
  // The quotient is a single-precision figure; halves go to the even neighbour (4.5 -> 4).
  const float half = (39.0f - static_cast<float>(line.size())) / 2.0f;
  return roundHalfEven(half);
}

}  // namespace pyrelkin
