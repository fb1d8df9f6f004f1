#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/screen/cell_screen.hpp"

namespace pyrelkin::test_support {

// The 80 characters of a row (1 to 25) in UTF-8, column 1 first; the code page 437 pictures of
// the control bytes stay their control codes.
std::string rowText(const CellScreen& screen, int row);
// The row with trailing blanks removed.
std::string trimmedRowText(const CellScreen& screen, int row);

// The trimmed rows 1 to 24 of a screen as UTF-8, the pictures of the control bytes as their
// shapes too.
std::vector<std::string> utf8Rows(const CellScreen& screen);

// A fixture of screen rows: a UTF-8 text file, one row per line, trailing blanks not kept.
std::vector<std::string> readFixtureRows(const std::filesystem::path& file);

// Writes the difference of two sets of rows, for failure messages.
std::string describeRowDifferences(const std::vector<std::string>& expected,
                                   const std::vector<std::string>& actual);

}  // namespace pyrelkin::test_support
