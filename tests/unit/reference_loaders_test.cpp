#include "reference/reference_loaders.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <variant>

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
    EXPECT_EQ(stopOf([&] { loadVaLimits(); }), "Input past end of file");
    EXPECT_EQ(stopOf([&] { loadFhaLimits(); }), "Input past end of file");
    EXPECT_EQ(stopOf([&] { loadFixedClosingCosts(); }), "Input past end of file");
  }
}

// A file written by an editor of this system, its lines ended by a line feed alone, reads as
// the same file with CR LF does.
TEST_F(ReferenceLoadersTest, FilesWithLineFeedsAloneReadAsWithCarriageReturns) {
  writeFile("VALIMITS.SEQ", "806500,41\n");
  writeFile("FHALIMIT.SEQ", "498257,637950\n771125,958350\n31,43\n");
  writeFile("CLOSINGS.SEQ", "1250,650,75,325,495,250,180\n");
  const VaLimits va = loadVaLimits();
  const FhaLimits fha = loadFhaLimits();
  const FixedClosingCosts costs = loadFixedClosingCosts();
  EXPECT_EQ(va.maxNoDownPaymentMortgage, 806500);
  EXPECT_EQ(va.qualificationRatio, 41);
  EXPECT_EQ(fha.maxMortgage[3], 771125);
  EXPECT_EQ(fha.highestRatio, 43);
  EXPECT_EQ(costs.attorneyFee, 1250);
  EXPECT_EQ(costs.recordingFee, 180);
}

TEST_F(ReferenceLoadersTest, EachWholeGroupOverwritesTheLast) {
  writeFile("VALIMITS.SEQ", "144000,41\r\n766550,40\r\n");
  writeFile("FHALIMIT.SEQ", "1,2,3,4,5,6\r\n498257,637950,771125,958350,31,43\r\n");
  writeFile("CLOSINGS.SEQ", "1,2,3,4,5,6,7 1250 650 75 325 495 250 180");
  const VaLimits va = loadVaLimits();
  const FhaLimits fha = loadFhaLimits();
  const FixedClosingCosts costs = loadFixedClosingCosts();

  EXPECT_EQ(va.maxNoDownPaymentMortgage, 766550);
  EXPECT_EQ(va.qualificationRatio, 40);
  EXPECT_EQ(fha.maxMortgage[1], 498257);
  EXPECT_EQ(fha.maxMortgage[2], 637950);
  EXPECT_EQ(fha.maxMortgage[3], 771125);
  EXPECT_EQ(fha.maxMortgage[4], 958350);
  EXPECT_EQ(fha.lowestRatio, 31);
  EXPECT_EQ(fha.highestRatio, 43);
  EXPECT_EQ(costs.attorneyFee, 1250);
  EXPECT_EQ(costs.appraisalFee, 650);
  EXPECT_EQ(costs.creditReportFee, 75);
  EXPECT_EQ(costs.fuelOilAdjustment, 325);
  EXPECT_EQ(costs.lenderApplicationFee, 495);
  EXPECT_EQ(costs.documentPreparationFee, 250);
  EXPECT_EQ(costs.recordingFee, 180);
}

// A group cut short stops the program; what it had read of the group is never used.
TEST_F(ReferenceLoadersTest, ABlankLineAtTheEndReadsPastTheEnd) {
  writeFile("VALIMITS.SEQ", "766550,41\r\n\r\n");
  EXPECT_EQ(stopOf([&] { loadVaLimits(); }), "Input past end of file");

  // A last group cut short fails in its middle too.
  writeFile("FHALIMIT.SEQ", "1,2,3,4,5,6\r\n7,8,9\r\n");
  EXPECT_EQ(stopOf([&] { loadFhaLimits(); }), "Input past end of file");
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
  EXPECT_EQ(state.reference.chfaCounties[1][1], 10);
  EXPECT_EQ(state.reference.chfaCounties[1][6], 60);
  EXPECT_EQ(state.reference.chfaCounties[3][2], 140);
  EXPECT_EQ(state.reference.chfaCounties[8][6], 480);
  EXPECT_EQ(state.reference.chfaCounties[0][0], 0);
  EXPECT_EQ(state.chfaCounty, 1);
  EXPECT_EQ(chfaCountyName(state.chfaCounty), "Fairfield");
}

TEST_F(ReferenceLoadersTest, AMissingFileStopsWithFileNotFound) {
  EXPECT_EQ(stopOf([&] { loadVaLimits(); }), "File not found");
  EXPECT_EQ(stopOf([&] { loadFhaLimits(); }), "File not found");
  EXPECT_EQ(stopOf([&] { loadChfaCountyTable(); }), "File not found");
  EXPECT_EQ(stopOf([&] { loadFixedClosingCosts(); }), "File not found");
}

TEST_F(ReferenceLoadersTest, ANameInOtherLetterCaseIsFound) {
  writeFile("ValImits.seq", "766550,41\r\n");
  EXPECT_EQ(loadVaLimits().maxNoDownPaymentMortgage, 766550);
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
  EXPECT_EQ(state.reference.va.maxNoDownPaymentMortgage, 766550);
  EXPECT_EQ(state.reference.fha.maxMortgage[4], 958350);
  EXPECT_EQ(state.reference.chfaCounties[6][6], 360);
  EXPECT_EQ(state.chfaCounty, 6);
  EXPECT_EQ(s.terminal.keysLeft(), 0u);
  // Only the county screen was drawn.
  EXPECT_EQ(s.rows()[1], "    CONNECTICUT COUNTIES");

  // CONV reads no file at all.
  ProgramState untouched;
  std::filesystem::remove("VALIMITS.SEQ");
  loadProgrammeLimits(s.console, untouched, LoanType::conv);
  EXPECT_EQ(untouched.reference.va.maxNoDownPaymentMortgage, 0);
  EXPECT_TRUE(
      std::holds_alternative<std::monostate>(readProgrammeLimits(s.console, LoanType::conv)));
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
