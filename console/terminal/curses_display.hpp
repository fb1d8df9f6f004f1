#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/screen/cell_screen.hpp"

namespace pyrelkin {

// The smallest terminal that shows the whole program: row 25 is never written, so 24 rows do.
inline constexpr int kSmallestTerminalRows = kTextWindowRows;
inline constexpr int kSmallestTerminalColumns = kScreenColumns;

// The notice that hides the screen while the terminal is smaller than that, in lines of at most
// width characters, broken between words and never inside a size ("80 x 24", "(now 60 x 20)").
std::vector<std::string> tooSmallNoticeLines(int rows, int columns, int width);

// The cell screen drawn on the curses screen: its characters in the terminal's character set
// (box characters by curses' line drawing where the locale lacks them, '?' for any other
// character the locale cannot show), the PC colours in the
// terminal's, the 80 x 25 screen centred (on 24 rows, rows 1 to 24 only) and the rest of the
// terminal in the border colour. Only what changed since the last show is handed to curses; a
// scroll of the text window is one scroll of the terminal's lines. On a terminal smaller than
// 80 x 24 a notice takes the screen's place until the terminal is enlarged.
class CursesDisplay {
 public:
  CursesDisplay();
  ~CursesDisplay();
  CursesDisplay(const CursesDisplay&) = delete;
  CursesDisplay& operator=(const CursesDisplay&) = delete;

  // Curses has started: takes what the terminal offers (colours; UTF-8 or not).
  void start(bool utf8);

  // Mirrors the screen and flushes: what changed, or everything when that is due. Keeps it
  // only, while the notice shows.
  void show(const CellScreen& screen);
  // Keeps the screen without drawing it (a child has the terminal); it is drawn whole later.
  void keep(const CellScreen& screen);
  // The terminal's content is unknown (resized, or written by a child): the next drawing draws
  // every cell, and curses clears the terminal first.
  void forgetTerminalContent();
  // Draws everything anew (or the notice) and flushes.
  void repaint();

  // Takes the terminal's size from fd after a resize and forgets the terminal's content (also
  // when the size is back where it was); true when the size changed.
  bool adoptTerminalSize(int fd);
  bool tooSmall() const;

  // Where the program's cursor is on the terminal (rows and columns from 0), as a child's
  // output should start there: column 81 is the start of the next row. None while the notice
  // shows.
  std::optional<std::pair<int, int>> terminalCursor() const;

 private:
  struct Geometry {
    int top = 0;   // terminal row of screen row 1
    int left = 0;  // terminal column of screen column 1
    int shownRows = kScreenRows;
  };
  Geometry geometry() const;

  struct Run;

  short pairFor(short foreground, short background);
  short cursesColour(int pcColour) const;
  // Cells of one terminal line are drawn as a run: started at a place, added to from left to
  // right, and handed to curses together when it ends.
  void startRun(int y, int x);
  void addToRun(char32_t character, int foreground, int background);
  void endRun();
  // The model's cells of a row, columns first to last.
  void addModelCellsToRun(int row, int first, int last);
  void drawTerminalLine(int y, const Geometry& g);
  void paintAll();
  void paintDamage(const ScreenDamage& damage);
  void paintNotice();
  void placeCursor();
  void setCursorVisible(bool visible);

  bool utf8_ = true;
  bool colours_ = true;
  bool sixteenColours_ = false;
  // Colour pairs made on first use, by curses foreground * 16 + curses background; 0: none yet.
  std::array<short, 256> pairs_{};
  int nextPair_ = 1;
  std::unique_ptr<Run> run_;

  // The last screen shown, to draw from after a resize or a hand-over.
  CellScreen model_;
  const CellScreen* source_ = nullptr;
  bool wholeDue_ = true;
  bool noticeShown_ = false;
  int cursorVisible_ = -1;  // unknown at first
};

}  // namespace pyrelkin
