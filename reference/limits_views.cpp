/*
 * Draws full-screen tables of figures the caller has already read, and holds them until Enter is
 * pressed. The views clear the screen first, print headings and figures row by row, and finish
 * through endView. The limits views ask valueOf for a figure by its meaning, so the order of
 * values within a data file doesn't matter here; the closing costs come straight from their
 * struct. Nothing but the console is changed.
 */
#include "reference/limits_views.hpp"

#include <string>

namespace pyrelkin {

namespace {

// A ratio as a plain number item (sign position, digits, one blank) and the percent sign.
void printRatio(Console& console, std::string_view label, float ratio) {
  // The ratio is printed as stored, with no scaling: 28 shows as 28 and the percent sign, so 0.28
  // would show as a fraction of one percent.
  console.printText(label);
  console.printNumber(ratio);
  console.printText("%");
  console.endLine();
}

// Called last by the views: without the wait, control would go back to the caller at once and the
// next screen could wipe the figures before they are read.
void endView(Console& console) {
  console.printLine();
  console.printLine();
  console.printLine(kPressEnterToContinue);
  console.waitForEnter();
}

}  // namespace

void showVaLimits(Console& console, const DataFile& file, const DataValues& values) {
  // No row is passed to valueOf, unlike in the county table, where the county picks the row.
  auto value = [&](DataValue meaning) { return valueOf(file, values, meaning); };
  console.clearScreen();
  console.printLine();
  console.printPictureLine("   MAX. MORTGAGE WITH NO DOWN PAYMENT =$$###,###",
                           value(DataValue::noDownPaymentMaximum));
  printRatio(console, "   VA QUALIFICATION RATIO (PITI + DEBT)/(MO.GROSS SALARY)=",
             value(DataValue::oneRatio));
  endView(console);
}

void showFhaLimits(Console& console, const DataFile& file, const DataValues& values) {
  auto value = [&](DataValue meaning) { return valueOf(file, values, meaning); };
  console.clearScreen();
  console.printLine();
  console.printLine();
  for (std::string_view heading :
       {"NUMBER OF    MAX FHA ", "FAMILIES     MORTGAGE", "----------   ----------"}) {
    // The tab is repeated for every heading because printLine leaves the cursor at the start of a
    // new row.
    console.tabTo(20);
    console.printLine(heading);
  }
  int families = 0;
  // The order of this list ties a cap to its label: families is raised before it is printed, so
  // mortgageCap1 stands beside 1 and mortgageCap4 beside 4. Reordering the list would mislabel the
  // amounts.
  for (const DataValue cap : {DataValue::mortgageCap1, DataValue::mortgageCap2,
                              DataValue::mortgageCap3, DataValue::mortgageCap4}) {
    console.tabTo(20);
    console.printText("   " + std::to_string(++families) + "     ");
    console.printPictureLine("   $$###,###", value(cap));
  }
  console.printLine();
  printRatio(console, "    FHA LOWEST  QUALIFICATION RATIO =", value(DataValue::lowestRatio));
  printRatio(console, "    FHA HIGHEST QUALIFICATION RATIO =", value(DataValue::highestRatio));
  endView(console);
}

void showChfaIncomeLimits(Console& console, const DataFile& file, const DataValues& values,
                          std::optional<int> county) {
  // Before any county is chosen, a row of zeros.
  auto value = [&](DataValue meaning) {
    return valueOf(file, values, meaning, county.value_or(0));
  };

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
  // These four follow the heading's columns from left to right: sales price, then income for 1, 2
  // and 3 or more family members. printPicture doesn't end the line, so the ratios can follow on
  // the same row.
  for (const DataValue limit : {DataValue::priceCap, DataValue::incomeLimit1,
                                DataValue::incomeLimit2, DataValue::incomeLimit3Plus}) {
    console.printPicture("  $$###,###", value(limit));
  }
  for (const DataValue ratio : {DataValue::lowestRatio, DataValue::highestRatio}) {
    console.printText("  ");
    console.printNumber(value(ratio));
  }
  // Ends the row built up piece by piece since the county name.
  console.endLine();
  endView(console);
}

void showFixedClosingCosts(Console& console, const FixedClosingCosts& costs) {
  console.clearScreen();
  console.printLine();
  console.printLine("      ***** APPROXIMATE FIXED CLOSING COSTS *****");
  console.printLine();
  // One string holds both the label and the picture: the text up to the dollar signs is printed as
  // it stands, and the amount fills the rest with two decimals.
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
