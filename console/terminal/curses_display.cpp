#include "console/terminal/curses_display.hpp"

#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "console/characters.hpp"
#include "console/terminal/code_page.hpp"

// Last, and without its function-like macros (clear, move, refresh, timeout, ...), which would
// otherwise rewrite ordinary member calls.
#define NCURSES_NOMACROS
#include <curses.h>

namespace pyrelkin {
namespace {

// The PC's colour order (black, blue, green, cyan, red, magenta, brown, grey) in curses' order.
constexpr std::array<short, 8> kCursesColourOfPc = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                    COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                    COLOR_YELLOW, COLOR_WHITE};

// The notice's colours: the program's normal colours, bright white on blue.
constexpr int kNoticeForeground = 15;
constexpr int kNoticeBackground = 1;

// Line-drawing stand-ins for a locale that cannot show the box characters: single lines for
// single and double frames alike.
std::optional<chtype> lineDrawingOf(unsigned char byte) {
  switch (byte) {
    case 179:
    case 186:
      return ACS_VLINE;
    case 196:
    case 205:
      return ACS_HLINE;
    case 218:
    case 201:
    case 213:
    case 214:
      return ACS_ULCORNER;
    case 191:
    case 187:
    case 184:
    case 183:
      return ACS_URCORNER;
    case 192:
    case 200:
    case 212:
    case 211:
      return ACS_LLCORNER;
    case 217:
    case 188:
    case 190:
    case 189:
      return ACS_LRCORNER;
    case 195:
    case 204:
    case 198:
    case 199:
      return ACS_LTEE;
    case 180:
    case 185:
    case 181:
    case 182:
      return ACS_RTEE;
    case 194:
    case 203:
    case 209:
    case 210:
      return ACS_TTEE;
    case 193:
    case 202:
    case 207:
    case 208:
      return ACS_BTEE;
    case 197:
    case 206:
    case 215:
    case 216:
      return ACS_PLUS;
    case 176:
    case 177:
    case 178:
      return ACS_CKBOARD;
    case 219:
      return ACS_BLOCK;
    default:
      return std::nullopt;
  }
}

// What a cell's character looks like: the picture of a code page 437 control byte, the
// character itself, or '?' for one that is not of one column (no text the program writes holds
// one; the guard keeps the terminal's columns in step with the screen's).
char32_t glyphOfCell(char32_t character) {
  if (character < 0x80) return glyphOf(static_cast<unsigned char>(character));
  return takesOneColumn(character) ? character : U'?';
}

bool readableInLocale(char32_t glyph) {
  std::array<char, MB_LEN_MAX> bytes{};
  std::mbstate_t state{};
  return std::wcrtomb(bytes.data(), static_cast<wchar_t>(glyph), &state) !=
         static_cast<std::size_t>(-1);
}

// Phrases in lines of at most width characters, a blank between two phrases of a line; a
// phrase longer than a whole line is cut where the line ends.
std::vector<std::string> wrapped(const std::vector<std::string>& phrases, int width) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& phrase : phrases) {
    if (!line.empty() && static_cast<int>(line.size() + 1 + phrase.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += phrase;
    while (static_cast<int>(line.size()) > width && width > 0) {
      lines.push_back(line.substr(0, static_cast<std::size_t>(width)));
      line.erase(0, static_cast<std::size_t>(width));
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string sizeText(int columns, int rows) {
  return std::to_string(columns) + " x " + std::to_string(rows);
}

// The notice's words, each size one phrase that is never broken.
std::vector<std::string> noticePhrases(int rows, int columns) {
  std::vector<std::string> phrases;
  std::string_view words = "Please enlarge the terminal to at least";
  for (std::size_t start = 0; start < words.size();) {
    std::size_t end = words.find(' ', start);
    if (end == std::string_view::npos) end = words.size();
    phrases.emplace_back(words.substr(start, end - start));
    start = end + 1;
  }
  phrases.push_back(sizeText(kSmallestTerminalColumns, kSmallestTerminalRows));
  phrases.push_back("(now " + sizeText(columns, rows) + ")");
  return phrases;
}

}  // namespace

std::vector<std::string> tooSmallNoticeLines(int rows, int columns, int width) {
  return wrapped(noticePhrases(rows, columns), width);
}

void CursesDisplay::start(bool utf8) {
  utf8_ = utf8;
  colours_ = has_colors();
  sixteenColours_ = colours_ && COLORS >= 16;
  // Curses looks for keys typed ahead in every update, one more system call per key, only to
  // cut a large update short when keys are waiting; the updates here are a key's few cells.
  typeahead(-1);
}

CursesDisplay::Geometry CursesDisplay::geometry() const {
  Geometry g;
  g.shownRows = std::min(LINES, kScreenRows);
  g.top = std::max(0, (LINES - kScreenRows) / 2);
  g.left = std::max(0, (COLS - kScreenColumns) / 2);
  return g;
}

bool CursesDisplay::tooSmall() const {
  return LINES < kSmallestTerminalRows || COLS < kSmallestTerminalColumns;
}

short CursesDisplay::pairFor(short foreground, short background) {
  short& pair = pairs_[static_cast<std::size_t>(foreground * 16 + background)];
  if (pair == 0 && nextPair_ < COLOR_PAIRS && nextPair_ <= SHRT_MAX) {
    if (init_pair(static_cast<short>(nextPair_), foreground, background) == OK) {
      pair = static_cast<short>(nextPair_++);
    }
  }
  return pair;
}

short CursesDisplay::cursesColour(int pcColour) const {
  const short base = kCursesColourOfPc[static_cast<std::size_t>(pcColour & 7)];
  return (pcColour & 8) && sixteenColours_ ? static_cast<short>(base + 8) : base;
}

// The run being drawn: in UTF-8 its cells wait here and go to curses as one string of cells,
// which curses copies into its line as they stand, without placing and wrapping each one.
struct CursesDisplay::Run {
  int y = 0;
  int x = 0;
  std::vector<cchar_t> cells;
  // What the last cell of the run was made from: a neighbour mostly shares its colours, and
  // often its character, and is then a copy of it.
  Cell lastMadeFrom;
};

CursesDisplay::CursesDisplay() : run_(std::make_unique<Run>()) {}

CursesDisplay::~CursesDisplay() = default;

void CursesDisplay::startRun(int y, int x) {
  run_->y = y;
  run_->x = x;
  run_->cells.clear();
}

// One cell of the terminal: a cell's character in PC colours.
void CursesDisplay::addToRun(char32_t character, int foreground, int background) {
  const Cell& last = run_->lastMadeFrom;
  if (!run_->cells.empty() && last.character == character && last.foreground == foreground &&
      last.background == background) {
    run_->cells.push_back(run_->cells.back());
    return;
  }
  attr_t attributes = A_NORMAL;
  const Cell madeFrom{character, static_cast<std::uint8_t>(foreground),
                      static_cast<std::uint8_t>(background)};
  if (foreground & 16) attributes |= A_BLINK;
  foreground &= 15;
  if (!colours_) {
    // Without colours, only the heading colours (a red background) stand out: reverse video.
    if ((background & 7) == 4) attributes |= A_REVERSE;
  } else if ((foreground & 8) && !sixteenColours_) {
    attributes |= A_BOLD;
  }
  const short pair = pairFor(cursesColour(foreground), cursesColour(background));
  const char32_t glyph = glyphOfCell(character);
  if (!utf8_ && glyph >= 0x80) {
    // A single character of another kind: the cells before it go first, it follows alone.
    const int x = run_->x + static_cast<int>(run_->cells.size());
    endRun();
    chtype shown = static_cast<chtype>('?');
    const auto byte = codePageByteOf(glyph);
    if (const auto line = byte ? lineDrawingOf(*byte) : std::nullopt) {
      shown = *line;
    } else if (readableInLocale(glyph)) {
      shown = 0;
    }
    if (shown != 0) {
      mvaddch(run_->y, x, shown | attributes | static_cast<chtype>(COLOR_PAIR(pair)));
      startRun(run_->y, x + 1);
      return;
    }
    startRun(run_->y, x);
  }
  const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attributes, pair, nullptr);
  run_->cells.push_back(cell);
  run_->lastMadeFrom = madeFrom;
}

void CursesDisplay::endRun() {
  if (!run_->cells.empty()) {
    mvadd_wchnstr(run_->y, run_->x, run_->cells.data(), static_cast<int>(run_->cells.size()));
  }
  run_->x += static_cast<int>(run_->cells.size());
  run_->cells.clear();
}

void CursesDisplay::addModelCellsToRun(int row, int first, int last) {
  const auto& cells = model_.rowCells(row);
  for (int column = first; column <= last; ++column) {
    const Cell& cell = cells[static_cast<std::size_t>(column - 1)];
    // The key-label line is switched off: only its colours show.
    addToRun(row == kScreenRows ? U' ' : cell.character, cell.foreground, cell.background);
  }
}

// One whole line of the terminal: the border and, within the screen's rows, its cells.
void CursesDisplay::drawTerminalLine(int y, const Geometry& g) {
  const int row = y - g.top + 1;
  const bool screenRow = row >= 1 && row <= g.shownRows;
  startRun(y, 0);
  if (!screenRow) {
    for (int x = 0; x < COLS; ++x) addToRun(' ', 7, model_.border());
  } else {
    // The border left of the screen, the screen's columns that the terminal shows, the border
    // right of it.
    for (int x = 0; x < g.left; ++x) addToRun(' ', 7, model_.border());
    addModelCellsToRun(row, 1, std::min(kScreenColumns, COLS - g.left));
    for (int x = g.left + kScreenColumns; x < COLS; ++x) addToRun(' ', 7, model_.border());
  }
  endRun();
}

void CursesDisplay::paintAll() {
  const Geometry g = geometry();
  for (int y = 0; y < LINES; ++y) drawTerminalLine(y, g);
  noticeShown_ = false;
  wholeDue_ = false;
}

void CursesDisplay::paintDamage(const ScreenDamage& damage) {
  if (damage.borderChanged) {
    paintAll();
    return;
  }
  const Geometry g = geometry();
  int scrolled = damage.scrolledRows;
  if (scrolled > 0) {
    const bool windowAllNew =
        std::all_of(damage.rows.begin(), damage.rows.begin() + kTextWindowRows,
                    [](const ScreenDamage::Span& span) {
                      return span.first == 1 && span.last == kScreenColumns;
                    });
    if (windowAllNew) {
      scrolled = 0;  // every row is drawn anyway
    } else {
      // The window's lines move up in curses' screen as on the cell screen (curses sends that
      // as a scroll of the terminal's lines); the lines that come in at the bottom are drawn
      // whole below, border included.
      wsetscrreg(stdscr, g.top, g.top + kTextWindowRows - 1);
      scrollok(stdscr, TRUE);
      wscrl(stdscr, scrolled);
      scrollok(stdscr, FALSE);
      wsetscrreg(stdscr, 0, LINES - 1);
    }
  }
  for (int row = 1; row <= g.shownRows; ++row) {
    if (scrolled > 0 && row > kTextWindowRows - scrolled && row <= kTextWindowRows) {
      drawTerminalLine(g.top + row - 1, g);
      continue;
    }
    const ScreenDamage::Span& span = damage.rows[static_cast<std::size_t>(row - 1)];
    if (span.first == 0) continue;
    startRun(g.top + row - 1, g.left + span.first - 1);
    addModelCellsToRun(row, span.first, span.last);
    endRun();
  }
}

void CursesDisplay::paintNotice() {
  const std::vector<std::string> lines = tooSmallNoticeLines(LINES, COLS, COLS);
  const int firstLine = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (int y = 0; y < LINES; ++y) {
    const int index = y - firstLine;
    const std::string* line = index >= 0 && index < static_cast<int>(lines.size())
                                  ? &lines[static_cast<std::size_t>(index)]
                                  : nullptr;
    const int start = line ? (COLS - static_cast<int>(line->size())) / 2 : 0;
    startRun(y, 0);
    for (int x = 0; x < COLS; ++x) {
      char32_t character = U' ';
      if (line && x >= start && x < start + static_cast<int>(line->size())) {
        character = static_cast<unsigned char>((*line)[static_cast<std::size_t>(x - start)]);
      }
      addToRun(character, kNoticeForeground, kNoticeBackground);
    }
    endRun();
  }
  setCursorVisible(false);
  noticeShown_ = true;
}

void CursesDisplay::setCursorVisible(bool visible) {
  if (cursorVisible_ == static_cast<int>(visible)) return;
  curs_set(visible ? 1 : 0);
  cursorVisible_ = visible ? 1 : 0;
}

void CursesDisplay::placeCursor() {
  const Geometry g = geometry();
  setCursorVisible(true);
  const int column = std::min(model_.column(), kScreenColumns);
  wmove(stdscr, g.top + model_.row() - 1, g.left + column - 1);
}

namespace {

// Whether drawing what changed from shown to now leaves the terminal's cursor where the program's
// cursor is, with nothing more to send: the one change is a run on the cursor's row that ends
// just before the cursor, in a character curses cannot leave out or clear instead (the echo of
// a typed key). Curses writes that character last, and the terminal's cursor moves past it.
// Only where every byte has a glyph of its own (UTF-8): elsewhere two characters may both be
// drawn as '?'.
bool cursorFollowsOutput(const CellScreen& shown, const CellScreen& now) {
  const ScreenDamage& damage = now.damage();
  const int row = now.row();
  const int column = now.column();
  if (damage.scrolledRows != 0 || damage.borderChanged || column < 2 || column > kScreenColumns) {
    return false;
  }
  for (int other = 1; other <= kScreenRows; ++other) {
    if (other != row && damage.rowChanged(other)) return false;
  }
  if (damage.rows[static_cast<std::size_t>(row - 1)].last != column - 1) return false;
  // Another character (colours alone may look the same to the terminal), and no blank.
  const char32_t written = now.cell(row, column - 1).character;
  return written != shown.cell(row, column - 1).character && written != ' ' && written != 0;
}

}  // namespace

void CursesDisplay::show(const CellScreen& screen) {
  const bool sameScreen = &screen == source_;
  if (sameScreen && !wholeDue_ && screen.damage().empty() && screen.row() == model_.row() &&
      screen.column() == model_.column()) {
    return;
  }
  // Telling curses to leave the cursor where the output leaves it spares a cursor move, which
  // curses sends in a write of its own: one write a key instead of two.
  const bool cursorFollows =
      utf8_ && sameScreen && !wholeDue_ && cursorFollowsOutput(model_, screen);
  model_ = screen;
  source_ = &screen;
  if (!sameScreen) wholeDue_ = true;
  if (tooSmall()) {
    // What changed is drawn, whole, once the terminal is large enough again.
    wholeDue_ = true;
    if (!noticeShown_) repaint();
    return;
  }
  if (wholeDue_) {
    paintAll();
  } else {
    paintDamage(screen.damage());
  }
  placeCursor();
  leaveok(stdscr, cursorFollows ? TRUE : FALSE);
  wrefresh(stdscr);
}

void CursesDisplay::keep(const CellScreen& screen) {
  model_ = screen;
  source_ = &screen;
  wholeDue_ = true;
}

void CursesDisplay::forgetTerminalContent() {
  clearok(curscr, TRUE);
  wholeDue_ = true;
}

void CursesDisplay::repaint() {
  leaveok(stdscr, FALSE);
  if (tooSmall()) {
    paintNotice();
    wholeDue_ = true;
  } else {
    paintAll();
    placeCursor();
  }
  wrefresh(stdscr);
}

bool CursesDisplay::adoptTerminalSize(int fd) {
  // What the terminal kept of the old screen on resizing is its own affair: draw all anew. So
  // also when the size has come back to the one known, as after a shrink and an enlargement in
  // quick succession: the terminal may have cut the screen down in between.
  forgetTerminalContent();
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0 ||
      (size.ws_row == LINES && size.ws_col == COLS)) {
    return false;
  }
  resize_term(size.ws_row, size.ws_col);
  return true;
}

std::optional<std::pair<int, int>> CursesDisplay::terminalCursor() const {
  if (tooSmall()) return std::nullopt;
  const Geometry g = geometry();
  int row = model_.row();
  int column = model_.column();
  if (column > kScreenColumns) {
    column = 1;
    row = std::min(row + 1, g.shownRows);
  }
  return std::pair{g.top + row - 1, g.left + column - 1};
}

}  // namespace pyrelkin
