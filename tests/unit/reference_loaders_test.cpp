#include "reference/reference_loaders.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "console/stop/program_error.hpp"
#include "tests/support/scripted_terminal.hpp"
#include "tests/support/temporary_folder.hpp"

namespace pyrelkin {
namespace {

using test_support::ScriptedConsole;
using test_support::ScriptExhausted;
using test_support::writeFile;

// The loaders read from the working directory: each test runs in a folder of its own.
class ReferenceLoadersTest : public ::testing::Test {
 protected:
  // The message of the stop that load raises, or "" when it returns.
  static std::string stopOf(const std::function<void()>& load) {
    try {
      load();
    } catch (const ProgramError& error) {
      return error.what();
    }
    return "";
  }

  test_support::TemporaryWorkingFolder folder_{"loaders-test"};
  ScriptedConsole s;
  ProgramState state;
};

// The values of a data file of the office read afresh, and one value of them by meaning.
DataValues readFile(std::string_view name) { return readDataFile(dataFileNamed(name)); }
float valueIn(std::string_view name, const DataValues& values, DataValue meaning, int row = 1) {
  return valueOf(dataFileNamed(name), values, meaning, row);
}
constexpr std::string_view kVa = "VALIMITS.SEQ";
constexpr std::string_view kFha = "FHALIMIT.SEQ";
constexpr std::string_view kCounties = "CFHARRAY.SEQ";
constexpr std::string_view kFees = "CLOSINGS.SEQ";

std::string values(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i * 10) + (i < count ? "," : "\r\n");
  return text;
}

// A file with no value at all would leave $0 limits in force unseen: it stops the program as a
// file cut short does, whatever its line ends; a line of blanks is a value of 0 and the next
// one is past the end.
TEST_F(ReferenceLoadersTest, AFileWithNoValueAtAllReadsPastTheEnd) {
  const char* contents[] = {"",
                            "\x1A"
                            "450,275\r\n",
                            "   ",
                            "\r\n",
                            "\n",
                            "\n\n\n",
                            " \r"};
  for (const char* content : contents) {
    SCOPED_TRACE(testing::PrintToString(std::string(content)));
    writeFile("VALIMITS.SEQ", content);
    writeFile("FHALIMIT.SEQ", content);
    writeFile("CLOSINGS.SEQ", content);
    EXPECT_EQ(stopOf([&] { readFile(kVa); }), "Input past end of file");
    EXPECT_EQ(stopOf([&] { readFile(kFha); }), "Input past end of file");
    EXPECT_EQ(stopOf([&] { readFile(kFees); }), "Input past end of file");
  }
}

// A file written by an editor of this system, its lines ended by a line feed alone, reads as
// the same file with CR LF does.
TEST_F(ReferenceLoadersTest, FilesWithLineFeedsAloneReadAsWithCarriageReturns) {
  writeFile("VALIMITS.SEQ", "806500,41\n");
  writeFile("FHALIMIT.SEQ", "498257,637950\n771125,958350\n31,43\n");
  writeFile("CLOSINGS.SEQ", "1250,650,75,325,495,250,180\n");
  const DataValues va = readFile(kVa);
  const DataValues fha = readFile(kFha);
  const DataValues costs = readFile(kFees);
  EXPECT_EQ(valueIn(kVa, va, DataValue::noDownPaymentMaximum), 806500);
  EXPECT_EQ(valueIn(kVa, va, DataValue::oneRatio), 41);
  EXPECT_EQ(valueIn(kFha, fha, DataValue::mortgageCap3), 771125);
  EXPECT_EQ(valueIn(kFha, fha, DataValue::highestRatio), 43);
  EXPECT_EQ(valueIn(kFees, costs, DataValue::attorneyFee), 1250);
  EXPECT_EQ(valueIn(kFees, costs, DataValue::recordingFee), 180);
}

TEST_F(ReferenceLoadersTest, EachWholeGroupOverwritesTheLast) {
  writeFile("VALIMITS.SEQ", "144000,41\r\n766550,40\r\n");
  writeFile("FHALIMIT.SEQ", "1,2,3,4,5,6\r\n498257,637950,771125,958350,31,43\r\n");
  writeFile("CLOSINGS.SEQ", "1,2,3,4,5,6,7 1250 650 75 325 495 250 180");
  const DataValues va = readFile(kVa);
  const DataValues fha = readFile(kFha);
  const DataValues costs = readFile(kFees);

  EXPECT_EQ(valueIn(kVa, va, DataValue::noDownPaymentMaximum), 766550);
  EXPECT_EQ(valueIn(kVa, va, DataValue::oneRatio), 40);
  EXPECT_EQ(valueIn(kFha, fha, DataValue::mortgageCap1), 498257);
  EXPECT_EQ(valueIn(kFha, fha, DataValue::mortgageCap2), 637950);
  EXPECT_EQ(valueIn(kFha, fha, DataValue::mortgageCap3), 771125);
  EXPECT_EQ(valueIn(kFha, fha, DataValue::mortgageCap4), 958350);
  EXPECT_EQ(valueIn(kFha, fha, DataValue::lowestRatio), 31);
  EXPECT_EQ(valueIn(kFha, fha, DataValue::highestRatio), 43);
  EXPECT_EQ(valueIn(kFees, costs, DataValue::attorneyFee), 1250);
  EXPECT_EQ(valueIn(kFees, costs, DataValue::appraisalFee), 650);
  EXPECT_EQ(valueIn(kFees, costs, DataValue::creditReportFee), 75);
  EXPECT_EQ(valueIn(kFees, costs, DataValue::fuelOilAdjustment), 325);
  EXPECT_EQ(valueIn(kFees, costs, DataValue::lenderApplicationFee), 495);
  EXPECT_EQ(valueIn(kFees, costs, DataValue::documentPreparationFee), 250);
  EXPECT_EQ(valueIn(kFees, costs, DataValue::recordingFee), 180);
}

// A group cut short stops the program; what it had read of the group is never used.
TEST_F(ReferenceLoadersTest, ABlankLineAtTheEndReadsPastTheEnd) {
  writeFile("VALIMITS.SEQ", "766550,41\r\n\r\n");
  EXPECT_EQ(stopOf([&] { readFile(kVa); }), "Input past end of file");

  // A last group cut short fails in its middle too.
  writeFile("FHALIMIT.SEQ", "1,2,3,4,5,6\r\n7,8,9\r\n");
  EXPECT_EQ(stopOf([&] { readFile(kFha); }), "Input past end of file");
}

TEST_F(ReferenceLoadersTest, TheCountyTableTakesExactly48Values) {
  writeFile("CFHARRAY.SEQ", values(47));
  s.terminal.type({"1"});
  EXPECT_EQ(stopOf([&] { loadProgrammeLimits(s.console, state, LoanType::chfa); }),
            "Input past end of file");
  EXPECT_EQ(s.terminal.keysLeft(), 1u) << "the county is asked only after the file is read";
  EXPECT_FALSE(state.chfaCounty);

  // 60 values on one line: the last twelve are never read, and no end test is made.
  writeFile("CFHARRAY.SEQ", values(60) + "not,a,number");
  state = ProgramState{};
  loadProgrammeLimits(s.console, state, LoanType::chfa);
  const DataValues& table = state.reference.of(kCounties);
  EXPECT_EQ(table.size(), 48u);
  EXPECT_EQ(valueIn(kCounties, table, DataValue::priceCap, 1), 10);
  EXPECT_EQ(valueIn(kCounties, table, DataValue::highestRatio, 1), 60);
  EXPECT_EQ(valueIn(kCounties, table, DataValue::incomeLimit1, 3), 140);
  EXPECT_EQ(valueIn(kCounties, table, DataValue::highestRatio, 8), 480);
  EXPECT_EQ(valueIn(kCounties, table, DataValue::priceCap, 0), 0);
  EXPECT_EQ(state.chfaCounty, 1);
  EXPECT_EQ(chfaCountyName(state.chfaCounty), "Fairfield");
}

TEST_F(ReferenceLoadersTest, AMissingFileStopsWithFileNotFound) {
  EXPECT_EQ(stopOf([&] { readFile(kVa); }), "File not found");
  EXPECT_EQ(stopOf([&] { readFile(kFha); }), "File not found");
  EXPECT_EQ(stopOf([&] { readFile(kCounties); }), "File not found");
  EXPECT_EQ(stopOf([&] { readFile(kFees); }), "File not found");
}

TEST_F(ReferenceLoadersTest, ANameInOtherLetterCaseIsFound) {
  writeFile("ValImits.seq", "766550,41\r\n");
  EXPECT_EQ(valueIn(kVa, readFile(kVa), DataValue::noDownPaymentMaximum), 766550);
}

// Each programme's row names the file its run reads; nothing is shown of the values.
TEST_F(ReferenceLoadersTest, EachProgrammeReadsTheFileOfItsRow) {
  writeFile("VALIMITS.SEQ", "766550,41\r\n");
  writeFile("FHALIMIT.SEQ", "498257,637950,771125,958350,31,43\r\n");
  writeFile("CFHARRAY.SEQ", values(48));
  s.terminal.type({"6"});
  for (const LoanType type : {LoanType::conv, LoanType::va, LoanType::fha, LoanType::chfa}) {
    loadProgrammeLimits(s.console, state, type);
  }
  EXPECT_EQ(valueIn(kVa, state.reference.of(kVa), DataValue::noDownPaymentMaximum), 766550);
  EXPECT_EQ(valueIn(kFha, state.reference.of(kFha), DataValue::mortgageCap4), 958350);
  EXPECT_EQ(valueIn(kCounties, state.reference.of(kCounties), DataValue::highestRatio, 6), 360);
  EXPECT_EQ(state.chfaCounty, 6);
  EXPECT_EQ(s.terminal.keysLeft(), 0u);
  // Only the county screen was drawn.
  EXPECT_EQ(s.rows()[1], "    CONNECTICUT COUNTIES");

  // CONV reads no file at all.
  ProgramState untouched;
  std::filesystem::remove("VALIMITS.SEQ");
  loadProgrammeLimits(s.console, untouched, LoanType::conv);
  EXPECT_TRUE(untouched.reference.of(kVa).empty());
  EXPECT_EQ(readProgrammeLimits(s.console, LoanType::conv).file, kNoDataFile);
}

TEST_F(ReferenceLoadersTest, TheCountyScreenTakesOnlyTheDigits1To8) {
  s.terminal.type({"0", "9", "x", test_support::extendedKey(59), "8"});
  EXPECT_EQ(chooseChfaCounty(s.console), 8);
  EXPECT_EQ(s.terminal.bells(), 4);

  for (int county = 1; county <= 8; ++county) {
    ScriptedConsole console;
    console.terminal.type({std::to_string(county)});
    EXPECT_EQ(chooseChfaCounty(console.console), county);
  }
  EXPECT_EQ(chfaCountyName(8), "Windham");
  EXPECT_EQ(chfaCountyName(std::nullopt), "");
}

}  // namespace
}  // namespace pyrelkin
