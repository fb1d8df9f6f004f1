#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/curses_display.hpp"

namespace pyrelkin {
namespace {

// The notice breaks between words to fit the terminal it shows on, and never inside a size.
TEST(TooSmallNotice, BreaksBetweenWordsAndKeepsEachSizeWhole) {
  struct Case {
    int rows, columns, width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {20, 79, 79, {"Please enlarge the terminal to at least 80 x 24 (now 79 x 20)"}},
      // 61 characters: on 60 columns the present size goes to a line of its own.
      {20, 60, 60, {"Please enlarge the terminal to at least 80 x 24", "(now 60 x 20)"}},
      {12, 30, 30, {"Please enlarge the terminal to", "at least 80 x 24 (now 30 x 12)"}},
      {5, 12, 12, {"Please", "enlarge the", "terminal to", "at least", "80 x 24", "(now 12 x 5)"}},
      // Narrower than a size: only then is a phrase cut.
      {3,
       6,
       6,
       {"Please", "enlarg", "e the", "termin", "al to", "at", "least", "80 x 2", "4", "(now 6",
        " x 3)"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tooSmallNoticeLines(c.rows, c.columns, c.width), c.lines) << c.width;
  }
}

}  // namespace
}  // namespace pyrelkin
