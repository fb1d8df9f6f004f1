#include "app/title_screen.hpp"

#include <string>

namespace pyrelkin {

namespace {

constexpr std::string_view kBanner = "** BELDRUX **";
constexpr std::string_view kSubtitle = "MORTGAGE QUALIFYING & CLOSING COSTS";
constexpr std::string_view kStarRow =
    "  ****************************************************************************  ";

// The banner fills row 2 in heading colours, centred the way the menu title is: the blanks
// before it are roundHalfEven((80 - 13) / 2) = 34 (33.5 goes to the even 34).
std::string bannerRow() {
  const int before = roundHalfEven((kScreenColumns - static_cast<double>(kBanner.size())) / 2);
  std::string row(static_cast<std::size_t>(before), ' ');
  row += kBanner;
  row.resize(kScreenColumns, ' ');
  return row;
}

}  // namespace

// The box: a row of stars above and below, and between them rows of two blanks, a star, 74
// characters of notice, a star, two blanks.
const std::array<std::string_view, 7> kDisclaimerRows = {
    "  *                           D I S C L A I M E R                            *  ",
    "  *  The mortgage amounts and closing costs this program shows and prints    *  ",
    "  *  are estimates only, worked out from the figures typed in and the        *  ",
    "  *  limits in this office's data files, which must be kept up to date.      *  ",
    "  *  Lenders apply their own rules, rates, fees and limits. Confirm every    *  ",
    "  *  figure with the lender before relying on it; nothing shown here is an   *  ",
    "  *  offer or a commitment to lend.                                          *  ",
};

void showTitleScreen(Console& console) {
  console.setScreenColours(kNormalBackground);
  console.clearScreen();
  console.hideKeyLabels();

  console.setScreenColours(kHeadingBackground);
  console.printLine();  // row 1 stays blank, and blue: an empty line paints nothing
  console.printText(bannerRow());

  console.setScreenColours(kNormalBackground);
  console.printLine("                       FOR IBM PC/XT/AT OR COMPATIBLES");
  console.printLine();
  console.printText(std::string(29, ' '));
  console.printLine(kSubtitle);
  console.printLine();

  // Rows of exactly 80 characters written without a line end: each fills one row and the next
  // begins on the row below.
  console.setScreenColours(kHeadingBackground);
  console.printText(kStarRow);
  for (std::string_view row : kDisclaimerRows) console.printText(row);
  console.printText(kStarRow);

  console.setScreenColours(kNormalBackground);
  console.printText(kPressEnterToContinue);
  console.waitForEnter();
}

}  // namespace pyrelkin
