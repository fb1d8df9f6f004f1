/*
 * Draws four screens of limits and closing costs from records the caller passes in; nothing here
 * reads a file or changes a value. Each view clears the screen, prints its headings and figures,
 * and ends in endView, which holds the screen until Enter. Dollar amounts go through picture
 * strings that set their layout, while ratios are printed as plain numbers.
 */
#include "reference/limits_views.hpp"

#include <string>

namespace pyrelkin {

namespace {

// A ratio as a plain number item (sign position, digits, one blank) and the percent sign.
void printRatio(Console& console, std::string_view label, float ratio) {
  console.printText(label);
  console.printNumber(ratio);
  console.printText("%");
  console.endLine();
}

void endView(Console& console) {
  console.printLine();
  console.printLine();
  console.printLine(kPressEnterToContinue);
  console.waitForEnter();
}

}  // namespace

void showVaLimits(Console& console, const VaLimits& limits) {
  console.clearScreen();
  console.printLine();
  console.printPictureLine("   MAX. MORTGAGE WITH NO DOWN PAYMENT =$$###,###",
                           limits.maxNoDownPaymentMortgage);
  printRatio(console, "   VA QUALIFICATION RATIO (PITI + DEBT)/(MO.GROSS SALARY)=",
             limits.qualificationRatio);
  endView(console);
}

void showFhaLimits(Console& console, const FhaLimits& limits) {
  console.clearScreen();
  console.printLine();
  console.printLine();
  for (std::string_view heading :
       {"NUMBER OF    MAX FHA ", "FAMILIES     MORTGAGE", "----------   ----------"}) {
    // Each printLine ends the row, so the tab is repeated for every heading to keep the block
    // aligned with the figures below.
    console.tabTo(20);
    console.printLine(heading);
  }
  // The family count is itself the index, as in loadFhaLimits, which fills entries 1 to 4; entry 0
  // is never shown.
  for (int families = 1; families <= 4; ++families) {
    console.tabTo(20);
    console.printText("   " + std::to_string(families) + "     ");
    console.printPictureLine("   $$###,###", limits.maxMortgage[families]);
  }
  console.printLine();
  printRatio(console, "    FHA LOWEST  QUALIFICATION RATIO =", limits.lowestRatio);
  printRatio(console, "    FHA HIGHEST QUALIFICATION RATIO =", limits.highestRatio);
  endView(console);
}

void showChfaIncomeLimits(Console& console, const ChfaCountyTable& table,
                          std::optional<int> county) {
  // Presence is tested before the value is read, so an empty county is never dereferenced. No
  // county, 0 or 9 all select row 0, which loadChfaCountyTable leaves at zero because it fills
  // rows from 1 up.
  const bool chosen = county && *county >= 1 && *county <= kChfaCountyCount;
  const auto& row = table[chosen ? static_cast<std::size_t>(*county) : 0];  // else the unused row

  console.clearScreen();
  console.printLine("                                  *** INCOME LIMITS ***");
  console.printLine();
  console.printLine("CONN        SALES PRICE  -NUMBER OF FAMILY MEMBERS-    LOW    HIGH");
  console.printLine("COUNTY        LIMIT         1        2          >=3    RATIO  RATIO");
  console.printLine("----------- ----------- --------- --------    -------  -----  -----");
  // A name of ten letters leaves the cursor past column 10, so tabTo starts a new row and the
  // figures stand below the name.
  console.printText(chfaCountyName(county));
  console.tabTo(10);
  // Steps through the column numbers, so the constants from the sales price to the last income
  // limit must stay consecutive and in the order of the headings. The row is left open for the
  // ratios.
  for (int column = chfa_column::kSalesPriceLimit; column <= chfa_column::kIncomeLimit3Plus;
       ++column) {
    console.printPicture("  $$###,###", row[column]);
  }
  for (int column : {chfa_column::kLowRatio, chfa_column::kHighRatio}) {
    console.printText("  ");
    console.printNumber(row[column]);
  }
  console.endLine();
  endView(console);
}

void showFixedClosingCosts(Console& console, const FixedClosingCosts& costs) {
  console.clearScreen();
  console.printLine();
  console.printLine("      ***** APPROXIMATE FIXED CLOSING COSTS *****");
  console.printLine();
  // Each row pairs a label and its picture in one string with the value to print, so the order
  // here is the order on screen.
  const std::pair<std::string_view, float> lines[] = {
      {"         ATTORNEY FEE-----------------$$###.##", costs.attorneyFee},
      {"         APPRAISAL FEE----------------$$###.##", costs.appraisalFee},
      {"         CREDIT REPORT FEE------------$$###.##", costs.creditReportFee},
      {"         FUEL OIL ADJUSTMENT----------$$###.##", costs.fuelOilAdjustment},
      {"         LENDER'S APPLICATION FEE-----$$###.##", costs.lenderApplicationFee},
      {"         DOCUMENT PREPARATION FEE-----$$###.##", costs.documentPreparationFee},
      {"         RECORDING FEE----------------$$###.##", costs.recordingFee},
  };
  for (const auto& [picture, value] : lines) {
    console.printPictureLine(picture, value);
  }
  console.printLine();
  console.printLine("   THESE ARE APPROXIMATE VALUES AND SHOULD BE REASONABLE FOR MOST AREAS.");
  endView(console);
}

}  // namespace pyrelkin
