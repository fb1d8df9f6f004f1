#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pyrelkin {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
// Rows 1 to 24 are the text window; row 25, the key-label line, is never written.
inline constexpr int kTextWindowRows = 24;

// One character position: the character (a Unicode character of one column; U+0001 to U+001F
// and U+007F stand for the pictures code page 437 shows for its control bytes) and the colours
// in force when it was written.
struct Cell {
  char32_t character = U' ';
  std::uint8_t foreground = 7;  // 0 to 31; 16 and above blink
  std::uint8_t background = 0;  // 0 to 7: only the low three bits of a background count
};

// What has changed on a cell screen since its damage was last forgotten, so that a display
// hands the terminal only the changes. A scroll of the text window is one operation: the rows
// that moved are not changed rows.
struct ScreenDamage {
  // The changed columns of a row, first to last (from 1); first 0 when nothing changed.
  struct Span {
    int first = 0;
    int last = 0;
  };

  // The text window (rows 1 to 24) scrolled up by this many rows (at most 24) before the
  // changes below, which count in the rows as they are now.
  int scrolledRows = 0;
  bool borderChanged = false;
  std::array<Span, kScreenRows> rows{};

  bool rowChanged(int row) const { return rows[static_cast<std::size_t>(row - 1)].first != 0; }
  bool empty() const;
};

// The in-memory 80 x 25 text screen. Every screen operation of the program writes here and
// nowhere else; the display mirrors it and tests read it. Writes never fail: they clamp, wrap
// and scroll the way the typewriter-like console does.
class CellScreen {
 public:
  CellScreen();

  void setColours(int foreground, int background, int border);
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  int border() const { return border_; }

  // Blanks in the current colours everywhere, cursor to row 1, column 1.
  void clear();
  // Writes characters at the cursor without the fit test (picture text, blanks). The text is
  // UTF-8, or code page 437 bytes when it is not well-formed UTF-8 (see charactersOf).
  void write(std::string_view text);
  void writeCharacter(char32_t character);
  // The fit test, counted in characters, then the characters.
  void printText(std::string_view text);
  void printLine(std::string_view text);
  // Cursor to column 1 of the next row, scrolling the text window at the bottom.
  void endLine();
  void tabTo(int n);
  void spaces(int n);
  // Takes back the character written just before the cursor, as the line editor's Backspace
  // does: its cell becomes a blank in the current colours and the cursor stands there. Taking
  // back the character that wrapped onto a row leaves the cursor at column 81 of the full row
  // above, as if the character had never been written.
  void eraseBack();

  int row() const { return row_; }
  int column() const { return column_; }

  // Rows and columns count from 1.
  const Cell& cell(int row, int column) const;
  // The 80 cells of a row (1 to 25), column 1 first.
  const std::array<Cell, kScreenColumns>& rowCells(int row) const {
    return cells_[static_cast<std::size_t>(std::clamp(row, 1, kScreenRows) - 1)];
  }
  // Changes whenever anything visible changes, so a display can skip identical frames.
  std::uint64_t generation() const { return generation_; }
  // What has changed since forgetDamage (since the screen was made, at first: everything).
  const ScreenDamage& damage() const { return damage_; }
  // The display has shown the screen: nothing has changed since.
  void forgetDamage() { damage_ = ScreenDamage{}; }

 private:
  void scrollTextWindow();
  void touch() { ++generation_; }
  void damageCell(int row, int column);
  void damageAll();

  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_{};
  int row_ = 1;
  int column_ = 1;  // 81 means the row is full
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  std::uint64_t generation_ = 0;
  ScreenDamage damage_;
};

// The fit test shared by the console and the report channel: a text that does not fit in the
// columns left on the row starts a new row, unless the row is still empty.
constexpr bool needsNewRowFor(int column, std::size_t length, int width = kScreenColumns) {
  return column != 1 && static_cast<int>(length) > width + 1 - column;
}

// The column that tabTo(n) moves to: ((n - 1) mod 80) + 1, with n below 1 taken as 1.
constexpr int tabColumn(int n, int width = kScreenColumns) {
  if (n < 1) n = 1;
  return ((n - 1) % width) + 1;
}

// The number of blanks that spaces(n) writes: n mod 80, none for a negative n.
constexpr int spacesCount(int n, int width = kScreenColumns) { return n < 0 ? 0 : n % width; }

}  // namespace pyrelkin
