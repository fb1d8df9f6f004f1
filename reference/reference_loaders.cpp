#include "reference/reference_loaders.hpp"

#include "console/stop/error_places.hpp"
#include "reference/reference_reader.hpp"

namespace pyrelkin {

namespace {

ReferenceFilePlaces placesOf(const DataFile& file) {
  auto at = [&](DataFileStop stop) {
    return ErrorPlace{places::kReferenceFilesSegment, stopPlace(file, stop)};
  };
  return {at(DataFileStop::notFound), at(DataFileStop::unreadable), at(DataFileStop::pastEnd),
          at(DataFileStop::overflow)};
}

}  // namespace

// A file read to its end takes one whole group after another, so the last group is the one
// kept. At least one group is read: a file with no value at all (empty, or empty before its
// Ctrl-Z) stops the program with "Input past end of file", as one cut short does, instead of
// leaving $0 limits in force unseen. A group cut short stops the program, so its first values
// are never used. A file of rows is read with no test for the end: fewer values fail, more
// are never read.
DataValues readDataFile(const DataFile& file, const std::string& folder) {
  const std::size_t group = file.values.size();
  DataValues values(group * static_cast<std::size_t>(file.rows));
  ReferenceFileReader reader;
  reader.open(file.name, placesOf(file), folder);
  switch (file.end) {
    case FileEnd::lastWholeGroup:
      do {
        for (float& value : values) value = reader.readNumber();
      } while (!reader.atEnd());
      break;
    case FileEnd::exactRows:
      for (float& value : values) value = reader.readNumber();
      break;
  }
  reader.close();
  return values;
}

void loadDataFile(std::string_view name, ReferenceData& reference, const std::string& folder) {
  reference.of(name) = readDataFile(dataFileNamed(name), folder);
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

FreshLimits readLimitsFile(const LoanProgramme& programme, const std::string& folder) {
  const std::size_t file = dataFileIndex(programme.limitsFile);
  if (file == kNoDataFile) return {};
  return {.file = file, .values = readDataFile(kDataFiles[file], folder), .county = {}};
}

FreshLimits readProgrammeLimits(Console& console, LoanType type) {
  const LoanProgramme& programme = programmeOf(type);
  FreshLimits read = readLimitsFile(programme);
  // The county is asked only once the whole table has been read.
  if (asksCounty(programme)) read.county = chooseChfaCounty(console);
  return read;
}

void loadProgrammeLimits(Console& console, ProgramState& state, LoanType type) {
  keepLimitsRead(state.reference, state.chfaCounty, readProgrammeLimits(console, type));
}

}  // namespace pyrelkin
