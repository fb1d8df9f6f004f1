/*
 * Keeps an 80 by 25 grid of cells in memory and writes text into it at a cursor, in the colours
 * last set. Printing, tabs and blanks all come down to writeCharacter, which wraps through
 * endLine, and that scrolls rows 1 to 24 once the cursor is on the last of them. Changes are
 * recorded alongside as column spans, scrolled rows and a border flag, and they pile up until
 * forgetDamage starts the record afresh.
 */
#include "console/screen/cell_screen.hpp"

#include <algorithm>

#include "console/characters.hpp"

namespace pyrelkin {

bool ScreenDamage::empty() const {
  if (scrolledRows != 0 || borderChanged) return false;
  return std::all_of(rows.begin(), rows.end(), [](const Span& span) { return span.first == 0; });
}

// clear leaves the border flag as it finds it, so it is set here for the first display to paint
// the border too.
CellScreen::CellScreen() {
  clear();
  damage_.borderChanged = true;
}

// A row has one span, so changes at columns 10 and 70 are kept as 10 to 70.
void CellScreen::damageCell(int row, int column) {
  ScreenDamage::Span& span = damage_.rows[static_cast<std::size_t>(row - 1)];
  if (span.first == 0) {
    span = {column, column};
  } else {
    span.first = std::min(span.first, column);
    span.last = std::max(span.last, column);
  }
}

// The scroll count goes back to 0, since rows redrawn whole need no scroll first; a border change
// still waiting to be shown is carried over.
void CellScreen::damageAll() {
  const bool border = damage_.borderChanged;
  damage_ = ScreenDamage{};
  damage_.borderChanged = border;
  for (auto& span : damage_.rows) span = {1, kScreenColumns};
}

void CellScreen::setColours(int foreground, int background, int border) {
  foreground_ = foreground & 31;
  background_ = background & 15;
  // Compared before border_ is overwritten. New text colours alter no cell already written, so
  // they alone count as no change.
  if (border_ != (border & 15)) {
    touch();
    damage_.borderChanged = true;
  }
  border_ = border & 15;
}

void CellScreen::clear() {
  // A cell keeps only the low three bits of the background: 12 shows as 4 (red).
  const Cell blank{' ', static_cast<std::uint8_t>(foreground_),
                   static_cast<std::uint8_t>(background_ & 7)};
  for (int r = 0; r < kScreenRows; ++r) {
    for (auto& cell : cells_[r]) cell = blank;
  }
  row_ = 1;
  column_ = 1;
  damageAll();
  touch();
}

void CellScreen::scrollTextWindow() {
  for (int r = 1; r < kTextWindowRows; ++r) cells_[r - 1] = cells_[r];
  const Cell blank{' ', static_cast<std::uint8_t>(foreground_),
                   static_cast<std::uint8_t>(background_ & 7)};
  for (auto& cell : cells_[kTextWindowRows - 1]) cell = blank;
  // The changes recorded so far move up with their rows; the new bottom row is all new.
  for (int r = 1; r < kTextWindowRows; ++r) damage_.rows[r - 1] = damage_.rows[r];
  damage_.rows[kTextWindowRows - 1] = {1, kScreenColumns};
  damage_.scrolledRows = std::min(damage_.scrolledRows + 1, kTextWindowRows);
}

void CellScreen::endLine() {
  column_ = 1;
  if (row_ < kTextWindowRows) {
    ++row_;
  } else {
    scrollTextWindow();
  }
  touch();
}

void CellScreen::writeCharacter(char32_t character) {
  // The wrap waits for the next character: 80 characters leave the cursor at 81, so filling row 24
  // does not scroll by itself.
  if (column_ > kScreenColumns) endLine();
  cells_[row_ - 1][column_ - 1] = Cell{character, static_cast<std::uint8_t>(foreground_),
                                       static_cast<std::uint8_t>(background_ & 7)};
  damageCell(row_, column_);
  ++column_;
  touch();
}

void CellScreen::write(std::string_view text) {
  for (const char32_t c : charactersOf(text)) writeCharacter(c);
}

void CellScreen::printText(std::string_view text) {
  if (needsNewRowFor(column_, columnsOf(text))) endLine();
  write(text);
}

void CellScreen::printLine(std::string_view text) {
  printText(text);
  endLine();
}

void CellScreen::tabTo(int n) {
  const int target = tabColumn(n);
  // From column 30, tabTo(20) starts a new row and writes 19 blanks; from column 10 it writes 10,
  // over whatever stood there.
  if (column_ > target) {
    endLine();
    write(std::string(static_cast<std::size_t>(target - 1), ' '));
  } else {
    write(std::string(static_cast<std::size_t>(target - column_), ' '));
  }
}

void CellScreen::eraseBack() {
  if (column_ == 1) {
    if (row_ == 1) return;
    --row_;
    column_ = kScreenColumns + 1;
  }
  --column_;
  cells_[row_ - 1][column_ - 1] =
      Cell{' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_ & 7)};
  damageCell(row_, column_);
  if (column_ == 1 && row_ > 1) {
    --row_;
    column_ = kScreenColumns + 1;
  }
  touch();
}

void CellScreen::spaces(int n) {
  write(std::string(static_cast<std::size_t>(spacesCount(n)), ' '));
}

const Cell& CellScreen::cell(int row, int column) const {
  row = std::clamp(row, 1, kScreenRows);
  column = std::clamp(column, 1, kScreenColumns);
  return cells_[row - 1][column - 1];
}

}  // namespace pyrelkin
