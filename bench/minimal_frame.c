/* The same smallest honest curses program as minimal_frame.cpp, written in C: one full 80 x 25
 * frame (bright white on blue, a heading row in red, text on every row), then each key typed
 * echoed at the bottom row until 'q'. Beside the C++ one it shows what the C++ run-time alone
 * costs a start. Built only for the benchmarks. */

#include <curses.h>
#include <locale.h>
#include <stdio.h>

int main(void) {
  setlocale(LC_ALL, "");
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
  for (int row = 0; row < 25 && row < LINES; ++row) {
    const chtype look = row == 1 ? COLOR_PAIR(2) | A_BOLD : COLOR_PAIR(1) | A_BOLD;
    attrset(look);
    char text[96];
    snprintf(text, sizeof text, "%-80.80s",
             row == 1 ? "                                 ** A FULL FRAME **"
                      : "    THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 ROW");
    mvaddnstr(row, 0, text, COLS < 80 ? COLS : 80);
  }
  attrset(COLOR_PAIR(1) | A_BOLD);
  move(23, 0);
  refresh();
  int column = 0;
  for (;;) {
    const int key = getch();
    if (key == 'q' || key == ERR) break;
    if (key >= ' ' && key < 127) {
      mvaddch(23, column, (chtype)key);
      column = (column + 1) % 80;
      refresh();
    }
  }
  endwin();
  return 0;
}
