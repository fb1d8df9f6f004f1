#include "reference/reference_loaders.hpp"

#include <gtest/gtest.h>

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

std::string values(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i * 10) + (i < count ? "," : "\r\n");
  return text;
}

TEST_F(ReferenceLoadersTest, AnEmptyFileKeepsTheValuesOfTheLastLoad) {
  state.menuChoice = 'F';  // loads without a view
  state.reference.va = {150000, 41};
  state.reference.fixedClosingCosts.recordingFee = 60;
  state.reference.fha.highestRatio = 43;
  writeFile("VALIMITS.SEQ", "");
  writeFile("FHALIMIT.SEQ", "");
  writeFile("CLOSINGS.SEQ",
            "\x1A"
            "450,275\r\n");
  loadVaLimits(s.console, state);
  loadFhaLimits(s.console, state);
  loadFixedClosingCosts(s.console, state);
  EXPECT_EQ(state.reference.va.maxNoDownPaymentMortgage, 150000);
  EXPECT_EQ(state.reference.va.qualificationRatio, 41);
  EXPECT_EQ(state.reference.fha.highestRatio, 43);
  EXPECT_EQ(state.reference.fixedClosingCosts.recordingFee, 60);
}

TEST_F(ReferenceLoadersTest, EachWholeGroupOverwritesTheLast) {
  state.menuChoice = 'F';
  writeFile("VALIMITS.SEQ", "144000,41\r\n766550,40\r\n");
  writeFile("FHALIMIT.SEQ", "1,2,3,4,5,6\r\n498257,637950,771125,958350,31,43\r\n");
  writeFile("CLOSINGS.SEQ", "1,2,3,4,5,6,7 1250 650 75 325 495 250 180");
  loadVaLimits(s.console, state);
  loadFhaLimits(s.console, state);
  loadFixedClosingCosts(s.console, state);

  EXPECT_EQ(state.reference.va.maxNoDownPaymentMortgage, 766550);
  EXPECT_EQ(state.reference.va.qualificationRatio, 40);
  const FhaLimits& fha = state.reference.fha;
  EXPECT_EQ(fha.maxMortgage[1], 498257);
  EXPECT_EQ(fha.maxMortgage[2], 637950);
  EXPECT_EQ(fha.maxMortgage[3], 771125);
  EXPECT_EQ(fha.maxMortgage[4], 958350);
  EXPECT_EQ(fha.lowestRatio, 31);
  EXPECT_EQ(fha.highestRatio, 43);
  const FixedClosingCosts& costs = state.reference.fixedClosingCosts;
  EXPECT_EQ(costs.attorneyFee, 1250);
  EXPECT_EQ(costs.appraisalFee, 650);
  EXPECT_EQ(costs.creditReportFee, 75);
  EXPECT_EQ(costs.fuelOilAdjustment, 325);
  EXPECT_EQ(costs.lenderApplicationFee, 495);
  EXPECT_EQ(costs.documentPreparationFee, 250);
  EXPECT_EQ(costs.recordingFee, 180);
}

TEST_F(ReferenceLoadersTest, ABlankLineAtTheEndStoresZeroThenReadsPastTheEnd) {
  state.menuChoice = 'C';
  writeFile("VALIMITS.SEQ", "766550,41\r\n\r\n");
  EXPECT_EQ(stopOf([&] { loadVaLimits(s.console, state); }), "Input past end of file");
  EXPECT_EQ(state.reference.va.maxNoDownPaymentMortgage, 0);
  EXPECT_EQ(state.reference.va.qualificationRatio, 41);

  // A last group cut short fails in its middle too.
  state.menuChoice = 'D';
  writeFile("FHALIMIT.SEQ", "1,2,3,4,5,6\r\n7,8,9\r\n");
  EXPECT_EQ(stopOf([&] { loadFhaLimits(s.console, state); }), "Input past end of file");
  EXPECT_EQ(state.reference.fha.maxMortgage[3], 9);
  EXPECT_EQ(state.reference.fha.maxMortgage[4], 4);
}

TEST_F(ReferenceLoadersTest, TheCountyTableTakesExactly48Values) {
  state.menuChoice = 'E';
  writeFile("CFHARRAY.SEQ", values(47));
  s.terminal.type({"1"});
  EXPECT_EQ(stopOf([&] { loadChfaCountyTable(s.console, state); }), "Input past end of file");
  EXPECT_EQ(s.terminal.keysLeft(), 1u) << "the county is asked only after the file is read";

  // 60 values on one line: the last twelve are never read, and no end test is made.
  writeFile("CFHARRAY.SEQ", values(60) + "not,a,number");
  state = ProgramState{};
  state.menuChoice = 'E';
  loadChfaCountyTable(s.console, state);
  EXPECT_EQ(state.reference.chfaCounties[1][1], 10);
  EXPECT_EQ(state.reference.chfaCounties[1][6], 60);
  EXPECT_EQ(state.reference.chfaCounties[3][2], 140);
  EXPECT_EQ(state.reference.chfaCounties[8][6], 480);
  EXPECT_EQ(state.reference.chfaCounties[0][0], 0);
  EXPECT_EQ(state.reference.chfaCounty, 1);
  EXPECT_EQ(state.reference.chfaCountyName, "Fairfield");
}

TEST_F(ReferenceLoadersTest, AMissingFileStopsWithFileNotFound) {
  state.menuChoice = 'C';
  EXPECT_EQ(stopOf([&] { loadVaLimits(s.console, state); }), "File not found");
  EXPECT_EQ(stopOf([&] { loadFhaLimits(s.console, state); }), "File not found");
  EXPECT_EQ(stopOf([&] { loadChfaCountyTable(s.console, state); }), "File not found");
  EXPECT_EQ(stopOf([&] { loadFixedClosingCosts(s.console, state); }), "File not found");
}

TEST_F(ReferenceLoadersTest, ANameInOtherLetterCaseIsFound) {
  state.menuChoice = 'C';
  writeFile("ValImits.seq", "766550,41\r\n");
  loadVaLimits(s.console, state);
  EXPECT_EQ(state.reference.va.maxNoDownPaymentMortgage, 766550);
}

TEST_F(ReferenceLoadersTest, EachLoaderShowsItsViewUnlessTheChoiceLoadsForUse) {
  writeFile("VALIMITS.SEQ", "766550,41\r\n");
  writeFile("FHALIMIT.SEQ", "498257,637950,771125,958350,31,43\r\n");
  writeFile("CFHARRAY.SEQ", values(48));
  writeFile("CLOSINGS.SEQ", "1250,650,75,325,495,250,180\r\n");
  struct Loader {
    const char* name;
    void (*load)(Console&, ProgramState&);
    std::string withoutView;
  };
  const Loader loaders[] = {{"VA", loadVaLimits, "CF"},
                            {"FHA", loadFhaLimits, "DF"},
                            {"CHFA", loadChfaCountyTable, "EF"},
                            {"closing costs", loadFixedClosingCosts, "F"}};
  for (const Loader& loader : loaders) {
    for (char choice = 'A'; choice <= 'H'; ++choice) {
      SCOPED_TRACE(std::string(loader.name) + " after choice " + choice);
      ScriptedConsole console;
      ProgramState run;
      run.menuChoice = choice;
      if (loader.load == loadChfaCountyTable) console.terminal.type({"6"});
      // A view waits for Enter, which the script does not hold.
      bool viewed = false;
      try {
        loader.load(console.console, run);
      } catch (const ScriptExhausted&) {
        viewed = true;
      }
      EXPECT_EQ(viewed, loader.withoutView.find(choice) == std::string::npos);
      if (loader.load == loadChfaCountyTable) {
        EXPECT_EQ(run.reference.chfaCounty, 6);
      }
    }
  }
}

TEST_F(ReferenceLoadersTest, TheCountyScreenTakesOnlyTheDigits1To8) {
  s.terminal.type({"0", "9", "x", test_support::extendedKey(59), "8"});
  chooseChfaCounty(s.console, state);
  EXPECT_EQ(state.reference.chfaCounty, 8);
  EXPECT_EQ(state.reference.chfaCountyName, "Windham");
  EXPECT_EQ(s.terminal.bells(), 4);

  for (int county = 1; county <= 8; ++county) {
    ScriptedConsole console;
    console.terminal.type({std::to_string(county)});
    chooseChfaCounty(console.console, state);
    EXPECT_EQ(state.reference.chfaCounty, county);
    EXPECT_EQ(state.reference.chfaCountyName, kChfaCountyNames[county]);
  }
  EXPECT_EQ(state.reference.chfaCountyName, "Windham");
}

}  // namespace
}  // namespace pyrelkin
