// The smallest honest C++ curses program to compare the real one with: it paints one full
// 80 x 25 frame (bright white on blue, a heading row in red, text on every row), then echoes
// each key typed at the bottom row until 'q'. Its rows are C++ strings, so that it loads and
// relocates the shared C++ run-time as any C++ program does (written with C calls alone, the
// linker leaves that library out and the program starts as a C one). Built only for the
// benchmarks.

#include <curses.h>

#include <clocale>
#include <string>
#include <vector>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLUE);
    init_pair(2, COLOR_WHITE, COLOR_RED);
    bkgd(COLOR_PAIR(1) | ' ');
  }
  erase();
  std::vector<std::string> rows(25,
                                "    THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 ROW");
  rows[1] = "                                 ** A FULL FRAME **";
  for (int row = 0; row < 25 && row < LINES; ++row) {
    const chtype look = row == 1 ? COLOR_PAIR(2) | A_BOLD : COLOR_PAIR(1) | A_BOLD;
    attrset(look);
    std::string text = rows[static_cast<std::size_t>(row)];
    text.resize(80, ' ');
    mvaddnstr(row, 0, text.c_str(), COLS < 80 ? COLS : 80);
  }
  attrset(COLOR_PAIR(1) | A_BOLD);
  move(23, 0);
  refresh();
  int column = 0;
  for (;;) {
    const int key = getch();
    if (key == 'q' || key == ERR) break;
    if (key >= ' ' && key < 127) {
      mvaddch(23, column, static_cast<chtype>(key));
      column = (column + 1) % 80;
      refresh();
    }
  }
  endwin();
  return 0;
}
