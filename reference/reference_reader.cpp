#include "reference/reference_reader.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "console/decimal_conversion.hpp"
#include "console/devices/file_lookup.hpp"

namespace pyrelkin {

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr std::size_t kReadChunk = 4096;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Exponent digits beyond this size only tell "far out of range"; the sums stay small.
constexpr long long kExponentCap = 1'000'000'000;

bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

// A path from the root, "." and ".." taken out, for a message that names it; as it is when the
// working folder cannot be known.
std::string wholePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(path, error);
  return error ? path : whole.lexically_normal().string();
}

}  // namespace

std::optional<float> referenceValue(std::string_view text) {
  std::string cleaned;
  cleaned.reserve(text.size());
  for (char c : text) {
    if (c != '\t' && c != '\n') cleaned.push_back(c);
  }

  std::size_t i = 0;
  bool negative = false;
  if (i < cleaned.size() && (cleaned[i] == '+' || cleaned[i] == '-')) {
    negative = cleaned[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  std::size_t digits = 0;
  // The power of ten of the first nonzero digit, counted as 1 for the units: 12.5 is of order
  // 2, 0.05 of order -1. A value out of range is too large when its order with the exponent is
  // above 0, else too small.
  long long order = 0;
  bool nonZeroSeen = false;
  while (i < cleaned.size() && isDigit(cleaned[i])) {
    if (cleaned[i] != '0') nonZeroSeen = true;
    if (nonZeroSeen) ++order;
    ++i;
    ++digits;
  }
  if (i < cleaned.size() && cleaned[i] == '.') {
    ++i;
    while (i < cleaned.size() && isDigit(cleaned[i])) {
      if (cleaned[i] != '0') nonZeroSeen = true;
      if (!nonZeroSeen) --order;
      ++i;
      ++digits;
    }
  }
  if (digits == 0) return 0.0f;  // no leading number at all: "", "+", ".", "ABC", "E5"
  std::string number = cleaned.substr(start, i - start);

  // An exponent, as the keyboard takes it: E or D after the digits, an optional sign, digits.
  // Without digits of its own the letter ends the number ("5E" reads as 5).
  if (i < cleaned.size() && isExponentLetter(cleaned[i])) {
    std::size_t at = i + 1;
    std::string exponent = "e";
    bool negativeExponent = false;
    if (at < cleaned.size() && (cleaned[at] == '+' || cleaned[at] == '-')) {
      negativeExponent = cleaned[at] == '-';
      exponent.push_back(cleaned[at]);
      ++at;
    }
    const std::size_t exponentDigits = at;
    long long power = 0;
    while (at < cleaned.size() && isDigit(cleaned[at])) {
      power = std::min(power * 10 + (cleaned[at] - '0'), kExponentCap);
      exponent.push_back(cleaned[at++]);
    }
    if (at > exponentDigits) {
      number += exponent;
      order += negativeExponent ? -power : power;
    }
  }

  const Converted<float> converted = decimalToSingle(number);
  // Too large for single precision; a fraction too small for it is its nearest tiny value or 0.
  if (converted.outOfRange && order > 0) return std::nullopt;
  const float value = converted.outOfRange ? 0.0f : converted.value;
  if (value == 0) return 0.0f;  // no negative zero
  return negative ? -value : value;
}

ReferenceFileReader::ReferenceFileReader(std::string_view content,
                                         const ReferenceFilePlaces& places)
    : buffer_(content), places_(places) {
  ended_ = true;  // nothing more to read than the bytes given
}

ReferenceFileReader::~ReferenceFileReader() { close(); }

void ReferenceFileReader::open(std::string_view name, const ReferenceFilePlaces& places,
                               const std::string& folder) {
  close();
  places_ = places;
  buffer_.clear();
  position_ = 0;
  ended_ = false;

  const auto path = findOfficeFile(name, folder);
  path_ = wholePath(path ? *path : folder + "/" + std::string(name));
  if (!path) throw ProgramError("File not found", places_.notFound, {}, path_);
  const int descriptor = openRegularFile(*path);
  if (descriptor < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      throw ProgramError("File not found", places_.notFound, {}, path_);
    }
    throw ProgramError("Disk-media error", places_.unreadable, {}, path_);
  }
  descriptor_ = descriptor;
}

void ReferenceFileReader::close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

bool ReferenceFileReader::fill() {
  if (ended_ || descriptor_ < 0) {
    ended_ = true;
    return false;
  }
  buffer_.erase(0, position_);
  position_ = 0;
  char chunk[kReadChunk];
  ssize_t count = 0;
  do {
    count = ::read(descriptor_, chunk, sizeof chunk);
  } while (count < 0 && errno == EINTR);
  if (count < 0) throw ProgramError("Disk-media error", places_.unreadable, {}, path_);
  if (count == 0) {
    ended_ = true;
    return false;
  }
  buffer_.append(chunk, static_cast<std::size_t>(count));
  return true;
}

int ReferenceFileReader::peek() {
  if (position_ >= buffer_.size() && !fill()) return kEnd;
  const char c = buffer_[position_];
  if (c == kCtrlZ) {
    // The end of the file for good: whatever follows the Ctrl-Z is never read.
    buffer_.erase(position_);
    ended_ = true;
    return kEnd;
  }
  return static_cast<unsigned char>(c);
}

int ReferenceFileReader::get() {
  const int c = peek();
  if (c != kEnd) ++position_;
  return c;
}

bool ReferenceFileReader::atEnd() { return peek() == kEnd; }

float ReferenceFileReader::readNumber() {
  while (peek() == ' ') get();
  if (peek() == kEnd) throw ProgramError("Input past end of file", places_.pastEnd, {}, path_);

  std::string text;
  for (int c = peek(); c != kEnd && c != ',' && c != ' ' && !isLineEnd(c); c = peek()) {
    text.push_back(static_cast<char>(get()));
  }

  // One separator after the value: a comma, or one line end (CR LF, CR alone or LF alone, so
  // that a file from any editor reads alike).
  while (peek() == ' ') get();
  if (peek() == ',') {
    get();
  } else if (peek() == '\r') {
    get();
    if (peek() == '\n') get();
  } else if (peek() == '\n') {
    get();
  }

  const std::optional<float> value = referenceValue(text);
  if (!value) throw ProgramError("Overflow", places_.overflow, {}, path_);
  return *value;
}

}  // namespace pyrelkin
