#include "reference/reference_loaders.hpp"

#include "console/stop/error_places.hpp"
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

}  // namespace

// The three files read to their end take one whole group after another, so the last group
// is the one kept. At least one group is read: a file with no value at all (empty, or empty
// before its Ctrl-Z) stops the program with "Input past end of file", as one cut short does,
// instead of leaving $0 limits in force unseen. A group cut short stops the program, so its
// first values are never used.

VaLimits loadVaLimits(const std::string& folder) {
  VaLimits limits;
  ReferenceFileReader file;
  file.open(kVaLimitsFile, kVaLimitsPlaces, folder);
  do {
    limits.maxNoDownPaymentMortgage = file.readNumber();
    limits.qualificationRatio = file.readNumber();
  } while (!file.atEnd());
  file.close();
  return limits;
}

FhaLimits loadFhaLimits(const std::string& folder) {
  FhaLimits limits;
  ReferenceFileReader file;
  file.open(kFhaLimitsFile, kFhaLimitsPlaces, folder);
  do {
    for (int families = 1; families <= 4; ++families) {
      limits.maxMortgage[families] = file.readNumber();
    }
    limits.lowestRatio = file.readNumber();
    limits.highestRatio = file.readNumber();
  } while (!file.atEnd());
  file.close();
  return limits;
}

ChfaCountyTable loadChfaCountyTable(const std::string& folder) {
  // Exactly 48 values with no test for the end: fewer fail, more are never read.
  ChfaCountyTable table{};
  ReferenceFileReader file;
  file.open(kChfaTableFile, kChfaTablePlaces, folder);
  for (int county = 1; county <= kChfaCountyCount; ++county) {
    for (int column = 1; column <= kChfaColumnCount; ++column) {
      table[county][column] = file.readNumber();
    }
  }
  file.close();
  return table;
}

FixedClosingCosts loadFixedClosingCosts(const std::string& folder) {
  FixedClosingCosts costs;
  ReferenceFileReader file;
  file.open(kClosingCostsFile, kClosingCostsPlaces, folder);
  do {
    costs.attorneyFee = file.readNumber();
    costs.appraisalFee = file.readNumber();
    costs.creditReportFee = file.readNumber();
    costs.fuelOilAdjustment = file.readNumber();
    costs.lenderApplicationFee = file.readNumber();
    costs.documentPreparationFee = file.readNumber();
    costs.recordingFee = file.readNumber();
  } while (!file.atEnd());
  file.close();
  return costs;
}

int chooseChfaCounty(Console& console) {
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
  return console.readChoiceKey(ChoiceForm::number, 1, kChfaCountyCount, kCountyChoiceRefusal);
}

FreshLimits readLimitsFile(LimitSource file, const std::string& folder) {
  switch (file) {
    case LimitSource::none:
    case LimitSource::count:
      break;
    case LimitSource::vaFile:
      return loadVaLimits(folder);
    case LimitSource::fhaFile:
      return loadFhaLimits(folder);
    case LimitSource::chfaCountyTable:
      return ChfaCountyChoice{.table = loadChfaCountyTable(folder)};
  }
  return std::monostate{};
}

void readLimitsFile(LimitSource file, ReferenceData& reference, const std::string& folder) {
  // No county is chosen here: each buyer's record names its own.
  std::optional<int> noCounty;
  keepLimitsRead(reference, noCounty, readLimitsFile(file, folder));
}

FreshLimits readProgrammeLimits(Console& console, LoanType type) {
  const LoanProgramme& programme = programmeOf(type);
  FreshLimits read = readLimitsFile(programme.limitSource);
  // The county is asked only once the whole table has been read.
  if (auto* choice = std::get_if<ChfaCountyChoice>(&read);
      choice != nullptr && asksCounty(programme)) {
    choice->county = chooseChfaCounty(console);
  }
  return read;
}

void loadProgrammeLimits(Console& console, ProgramState& state, LoanType type) {
  keepLimitsRead(state.reference, state.chfaCounty, readProgrammeLimits(console, type));
}

}  // namespace pyrelkin
