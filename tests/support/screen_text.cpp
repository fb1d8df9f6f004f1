/*
 * Turns screens and fixture files into lists of rows that tests can compare. utf8Rows trims each
 * row while it is still one byte a cell, then maps every byte to its glyph and encodes it.
 * readFixtureRows trims and pads its lines to match, so both lists can go to
 * describeRowDifferences.
 */
#include "tests/support/screen_text.hpp"

#include <fstream>
#include <sstream>

#include "console/terminal/code_page.hpp"

namespace pyrelkin::test_support {

namespace {

// The first byte tells the length and holds the top bits; each later byte holds six more. U+2500
// becomes E2 94 80.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

std::string rowText(const CellScreen& screen, int row) {
  std::string text;
  text.reserve(kScreenColumns);
  for (const Cell& cell : screen.rowCells(row)) text.push_back(static_cast<char>(cell.character));
  return text;
}

std::string trimmedRowText(const CellScreen& screen, int row) {
  std::string text = rowText(screen, row);
  // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> utf8Rows(const CellScreen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kTextWindowRows; ++row) {
    std::string text;
    // Read as unsigned char, since a byte such as 0xC4 could otherwise turn negative before
    // glyphOf.
    for (unsigned char byte : trimmedRowText(screen, row)) appendUtf8(text, glyphOf(byte));
    rows.push_back(text);
  }
  return rows;
}

std::vector<std::string> readFixtureRows(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(in, line)) {
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  while (rows.size() < static_cast<std::size_t>(kTextWindowRows)) rows.emplace_back();
  return rows;
}

std::string describeRowDifferences(const std::vector<std::string>& expected,
                                   const std::vector<std::string>& actual) {
  std::ostringstream out;
  const std::size_t count = std::max(expected.size(), actual.size());
  for (std::size_t i = 0; i < count; ++i) {
    // A row missing on one side counts as empty, so extra empty rows make no difference.
    const std::string want = i < expected.size() ? expected[i] : "";
    const std::string got = i < actual.size() ? actual[i] : "";
    if (want != got)
      out << "row " << i + 1 << ":\n  want [" << want << "]\n  got  [" << got << "]\n";
  }
  // Empty when all rows match.
  return out.str();
}

}  // namespace pyrelkin::test_support
