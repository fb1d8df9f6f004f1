/*
 * Turns the cells of a screen into UTF-8 text that tests can compare and print. Rows taken from a
 * screen and rows read from a fixture file both lose their trailing blanks and come as lists in
 * screen order, so the two can be set side by side. The comparison gives an empty string when they
 * agree.
 */
#include "tests/support/screen_text.hpp"

#include <fstream>
#include <sstream>

#include "console/terminal/code_page.hpp"
#include "console/utf8.hpp"

namespace pyrelkin::test_support {

std::string rowText(const CellScreen& screen, int row) {
  std::string text;
  text.reserve(kScreenColumns);
  for (const Cell& cell : screen.rowCells(row)) appendUtf8(text, cell.character);
  return text;
}

std::string trimmedRowText(const CellScreen& screen, int row) {
  std::string text = rowText(screen, row);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> utf8Rows(const CellScreen& screen) {
  std::vector<std::string> rows;
  // Screen rows count from 1, so row 1 lands at index 0.
  for (int row = 1; row <= kTextWindowRows; ++row) {
    // Trailing blanks go first, then the control codes become their pictures.
    const auto& cells = screen.rowCells(row);
    auto end = cells.end();
    while (end != cells.begin() && (end - 1)->character == U' ') --end;
    std::string text;
    for (auto cell = cells.begin(); cell != end; ++cell) {
      const char32_t c = cell->character;
      appendUtf8(text, c < 0x80 ? glyphOf(static_cast<unsigned char>(c)) : c);
    }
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
  // A short file is filled up with empty rows; a longer one keeps its extra rows.
  return rows;
}

std::string describeRowDifferences(const std::vector<std::string>& expected,
                                   const std::vector<std::string>& actual) {
  std::ostringstream out;
  // A row missing from the shorter list counts as empty, so it differs only from a row with text.
  const std::size_t count = std::max(expected.size(), actual.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string want = i < expected.size() ? expected[i] : "";
    const std::string got = i < actual.size() ? actual[i] : "";
    if (want != got)
      out << "row " << i + 1 << ":\n  want [" << want << "]\n  got  [" << got << "]\n";
  }
  return out.str();
}

}  // namespace pyrelkin::test_support
