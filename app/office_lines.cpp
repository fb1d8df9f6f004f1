#include "app/office_lines.hpp"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "console/devices/file_lookup.hpp"
#include "console/terminal/code_page.hpp"
#include "console/text.hpp"

namespace pyrelkin {

const OfficeLines kBuiltInOfficeLines = {
    "OFFICE NAME NOT YET SET",
    "Write your office's name and address",
    "as four lines in the file OFFICE.TXT",
    "beside the data files (40 characters)",
};

namespace {

// Decodes text as UTF-8; no value when it is not well-formed UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
  std::u32string result;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return std::nullopt;
    }
    result.push_back(code);
    i += static_cast<std::size_t>(length);
  }
  return result;
}

bool isControl(unsigned char byte) { return byte < 32 || byte == 127; }

// Bytes of one line kept before it is cleaned: far more than 40 shown characters can take,
// and a file without line ends cannot fill the memory.
constexpr std::size_t kLongestKeptLine = 4096;

}  // namespace

std::string officeLineFrom(std::string_view raw) {
  std::string line;
  if (const auto decoded = decodeUtf8(raw)) {
    for (char32_t code : *decoded) {
      if (code < 0x80) {
        if (!isControl(static_cast<unsigned char>(code))) line.push_back(static_cast<char>(code));
      } else if (const auto byte = codePageByteOf(code)) {
        line.push_back(static_cast<char>(*byte));
      }
    }
  } else {
    for (char c : raw) {
      if (!isControl(static_cast<unsigned char>(c))) line.push_back(c);
    }
  }
  if (line.size() > kOfficeLineLength) line.resize(kOfficeLineLength);
  return line;
}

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
