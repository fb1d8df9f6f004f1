#include "reference/reference_loaders.hpp"

#include "console/stop/error_places.hpp"
#include "reference/limits_views.hpp"
#include "reference/reference_reader.hpp"

namespace pyrelkin {

namespace {

constexpr ReferenceFilePlaces kVaLimitsPlaces{places::kVaLimitsNotFound,
                                              places::kVaLimitsUnreadable, places::kVaLimitsPastEnd,
                                              places::kVaLimitsOverflow};
constexpr ReferenceFilePlaces kFhaLimitsPlaces{
    places::kFhaLimitsNotFound, places::kFhaLimitsUnreadable, places::kFhaLimitsPastEnd,
    places::kFhaLimitsOverflow};
constexpr ReferenceFilePlaces kChfaTablePlaces{
    places::kChfaTableNotFound, places::kChfaTableUnreadable, places::kChfaTablePastEnd,
    places::kChfaTableOverflow};
constexpr ReferenceFilePlaces kClosingCostsPlaces{
    places::kClosingCostsNotFound, places::kClosingCostsUnreadable, places::kClosingCostsPastEnd,
    places::kClosingCostsOverflow};

bool choiceIs(const ProgramState& state, char letter) { return state.menuChoice == letter; }

}  // namespace

// The three files read to their end take one whole group after another, so the last group
// is the one kept; an empty file reads no group and the values stay as they were. Each value
// is stored as soon as it is read, so a short last group has overwritten its first values
// when it fails.

void loadVaLimits(Console& console, ProgramState& state) {
  VaLimits& limits = state.reference.va;
  ReferenceFileReader file;
  file.open("VALIMITS.SEQ", kVaLimitsPlaces);
  while (!file.atEnd()) {
    limits.maxNoDownPaymentMortgage = file.readNumber();
    limits.qualificationRatio = file.readNumber();
  }
  file.close();
  if (choiceIs(state, 'C') || choiceIs(state, 'F')) return;
  showVaLimits(console, limits);
}

void loadFhaLimits(Console& console, ProgramState& state) {
  FhaLimits& limits = state.reference.fha;
  ReferenceFileReader file;
  file.open("FHALIMIT.SEQ", kFhaLimitsPlaces);
  while (!file.atEnd()) {
    for (int families = 1; families <= 4; ++families) {
      limits.maxMortgage[families] = file.readNumber();
    }
    limits.lowestRatio = file.readNumber();
    limits.highestRatio = file.readNumber();
  }
  file.close();
  if (choiceIs(state, 'D') || choiceIs(state, 'F')) return;
  showFhaLimits(console, limits);
}

void loadChfaCountyTable(Console& console, ProgramState& state) {
  // Exactly 48 values with no test for the end: fewer fail, more are never read.
  ReferenceFileReader file;
  file.open("CFHARRAY.SEQ", kChfaTablePlaces);
  for (int county = 1; county <= kChfaCountyCount; ++county) {
    for (int column = 1; column <= kChfaColumnCount; ++column) {
      state.reference.chfaCounties[county][column] = file.readNumber();
    }
  }
  file.close();
  chooseChfaCounty(console, state);
  if (choiceIs(state, 'E') || choiceIs(state, 'F')) return;
  showChfaIncomeLimits(console, state.reference);
}

void loadFixedClosingCosts(Console& console, ProgramState& state) {
  FixedClosingCosts& costs = state.reference.fixedClosingCosts;
  ReferenceFileReader file;
  file.open("CLOSINGS.SEQ", kClosingCostsPlaces);
  while (!file.atEnd()) {
    costs.attorneyFee = file.readNumber();
    costs.appraisalFee = file.readNumber();
    costs.creditReportFee = file.readNumber();
    costs.fuelOilAdjustment = file.readNumber();
    costs.lenderApplicationFee = file.readNumber();
    costs.documentPreparationFee = file.readNumber();
    costs.recordingFee = file.readNumber();
  }
  file.close();
  if (choiceIs(state, 'F')) return;
  showFixedClosingCosts(console, costs);
}

void chooseChfaCounty(Console& console, ProgramState& state) {
  console.clearScreen();
  console.printLine();
  console.printLine("    CONNECTICUT COUNTIES");
  console.printLine();
  // The trailing blanks of some lines are the county list's own.
  for (std::string_view line :
       {"     1--Fairfield ", "     2--Hartford ", "     3--Litchfield", "     4--Middlesex",
        "     5--New Haven", "     6--New London", "     7--Tolland ", "     8--Windham"}) {
    console.printLine(line);
  }
  console.printLine();
  console.printLine("  CHOOSE THE NUMBER OF YOUR COUNTY  ");
  const int county =
      console.readChoiceKey(ChoiceForm::number, 1, kChfaCountyCount, "CHOOSE FROM 1 TO 8 ONLY");
  state.reference.chfaCounty = static_cast<float>(county);
  state.reference.chfaCountyName = std::string(kChfaCountyNames[county]);
}

}  // namespace pyrelkin
