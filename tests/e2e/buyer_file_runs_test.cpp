// One buyer through the menus of the real program and through both subcommands: the printed
// copies must be the same bytes. The buyer is the sample office's own buyer.json.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "state/loan_programme.hpp"
#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

class BuyerFileRuns : public ProgramTest {
 protected:
  // The comparisons count on lp.input holding the latest copy alone, so each copy is fetched
  // before the next one is printed.
  std::string printed() const { return office_.readFile(office_.recordFile("lp.input")); }

  // The results-only copy of the qualification run on the screen now.
  std::string resultsOnlyCopy() {
    PtySession& s = *session_;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning a string cannot do.
    EXPECT_TRUE(shows(s, "DO YOU WISH A HARD COPY WITH TITLE ?"));
    answer("     PRESS Y OR N  ?", "n");
    EXPECT_TRUE(shows(s, "DO YOU WISH A HARD COPY OF RESULTS ONLY ?"));
    s.settle();
    s.send("y\r");
    // The menu's return marks the end of printing; reading earlier could find the previous copy.
    waitForMenu();
    return printed();
  }

  PlainRun subcommand(std::vector<std::string> arguments) {
    SessionOptions options = office_.sessionOptions();
    options.arguments = std::move(arguments);
    return runWithoutTerminal(options);
  }
};

TEST_F(BuyerFileRuns, MenusAndSubcommandsPrintTheSameCopies) {
  startAtMenu();
  PtySession& s = *session_;
  // buyer.json: the worked example's buyer with one family.
  ASSERT_TRUE(enteredBuyer(s, "1"));

  ASSERT_TRUE(enteredConventionalTerms(s));
  const std::string conv = resultsOnlyCopy();

  s.send("c");
  // Answers typed here and below must agree with the terms in buyer.json, since a change on one
  // side alone breaks the byte comparison.
  answer("    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)?", "200");
  answer("    VA INTEREST RATE (IN %)?", "9.5");
  const std::string va = resultsOnlyCopy();

  s.send("d");
  answer("    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (FHA)?", "200");
  answer("    FHA INTEREST RATE (IN %)?", "9.5");
  const std::string fha = resultsOnlyCopy();

  s.send("e");
  ASSERT_TRUE(shows(s, "  CHOOSE THE NUMBER OF YOUR COUNTY"));
  s.send("2");  // Hartford
  answer("    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (CFHA)?", "200");
  answer("    CFHA INTEREST RATE (IN %)?", "9");
  const std::string chfa = resultsOnlyCopy();

  s.send("f");
  answer("     MORTGAGE TYPE (ENTER CONV  VA  FHA OR CHFA)?", "FHA");
  answer("SALES PRICE OF HOME?", "100000");
  answer("ANNUAL REAL ESTATE TAXES?", "1800");
  answer("ESTIMATED ANNUAL COST OF H.O INS.?", "480");
  answer("    PRESS Y OR N  ?", "y");
  // Name and date are printed at the foot of the copy, so they too must match the file.
  answer("NAME OF BUYER OR AGENT?", "J. SMITH");
  answer("TODAYS DATE (MO/DAY/YR)?", "12/24/26");
  answer("MORTGAGE YEARS ?", "30");
  answer("     INTEREST?", "9.5");
  answer("POINTS TO BUYER ?", "2");
  answer("POINTS TO SELLER?", "1");
  answer("DOWN PAYMENT (IN %)?", "3");
  answer("NUMBER OF FAMILIES IN HOME?", "1");
  answer("     PRESS Y OR N  ?", "n");
  answer("             PRESS Y OR N  ?", "y");
  ASSERT_TRUE(shows(s, "MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN"));
  s.send("\r");
  waitForMenu();
  const std::string closing = printed();

  const struct {
    const char* programme;
    // References to the strings above, which outlive the loop.
    const std::string& copy;
  } runs[] = {{"conv", conv}, {"va", va}, {"fha", fha}, {"chfa", chfa}};
  std::string allFour;
  // The order matters: allFour is built in the sequence in which qualify prints when no programme
  // is named.
  for (const auto& run : runs) {
    const PlainRun file = subcommand({"qualify", "--programme", run.programme, "buyer.json"});
    EXPECT_EQ(file.status, 0) << file.standardError;
    EXPECT_EQ(file.standardOutput, run.copy) << run.programme;
    allFour += run.copy;
  }
  // All four: the same copies in turn, then the comparison.
  const PlainRun all = subcommand({"qualify", "buyer.json"});
  // Only the leading part is compared, so the comparison that follows the four copies is not
  // checked here.
  EXPECT_EQ(all.standardOutput.substr(0, allFour.size()), allFour);

  const PlainRun costs = subcommand({"closing", "--format", "text", "buyer.json"});
  EXPECT_EQ(costs.status, 0) << costs.standardError;
  EXPECT_EQ(costs.standardOutput, closing);
}

// Both sample buyer files hold the terms of every programme of the options menu: each of its
// buyers (one in buyer.json, five in buyers.csv) gives a row under each programme.
TEST_F(BuyerFileRuns, SampleBuyerFilesHoldEveryProgrammesTerms) {
  const struct {
    const char* file;
    std::size_t buyers;
  } samples[] = {{"buyer.json", 1}, {"buyers.csv", 5}};
  for (const auto& sample : samples) {
    for (const LoanProgramme& row : kLoanProgrammes) {
      if (row.menuLetter == 0) continue;
      const std::string name(row.commandName);
      SCOPED_TRACE(std::string(sample.file) + " " + name);
      const PlainRun run =
          subcommand({"qualify", "--programme", name, "--format", "csv", sample.file});
      EXPECT_EQ(run.status, 0) << run.standardError;
      std::size_t rows = 0;
      std::size_t start = run.standardOutput.find('\n');
      while (start != std::string::npos && start + 1 < run.standardOutput.size()) {
        const std::size_t end = run.standardOutput.find('\n', start + 1);
        const std::string line = run.standardOutput.substr(start + 1, end - start - 1);
        EXPECT_EQ(line.substr(line.find(',') + 1, name.size() + 1), name + ",") << line;
        ++rows;
        start = end;
      }
      EXPECT_EQ(rows, sample.buyers);
    }
  }
}

// A closing-cost run reads the limits file of each mortgage type its buyers use, when the
// first buyer of that type comes: an office without the county table estimates an FHA
// buyer's costs, and stops at a CHFA buyer with the file's own stop message.
TEST_F(BuyerFileRuns, AClosingRunReadsOnlyTheFilesItsBuyersNeed) {
  office_.removeFile("CFHARRAY.SEQ");
  const PlainRun fha = subcommand({"closing", "buyer.json"});
  EXPECT_EQ(fha.status, 0) << fha.standardError;
  EXPECT_NE(fha.standardOutput.find("FHA"), std::string::npos);

  std::string chfa = office_.readFile(office_.path() / "buyer.json");
  chfa.replace(chfa.find(R"("mortgageType": "FHA")"), 21, R"("mortgageType": "CHFA", "county": 2)");
  office_.writeFile("chfa.json", chfa);
  const PlainRun missing = subcommand({"closing", "chfa.json"});
  EXPECT_EQ(missing.status, 66);
  EXPECT_EQ(missing.standardOutput, "");
  EXPECT_EQ(missing.standardError,
            "pyrelkin closing: CFHARRAY.SEQ: File not found in module PYRELKIN at address "
            "2B00:0310\n");
}

// A file and standard input are one list of two buyers: each buyer's copy as one file gives it,
// on its own page under its numbered line.
TEST_F(BuyerFileRuns, AFileAndStandardInputAreOneList) {
  const std::string copy = subcommand({"closing", "buyer.json"}).standardOutput;
  SessionOptions options = office_.sessionOptions();
  options.program = "/bin/sh";
  options.arguments = {"-c", "exec \"$0\" closing buyer.json - < buyer.json",
                       defaultProgram().string()};
  const PlainRun both = runWithoutTerminal(options);
  EXPECT_EQ(both.status, 0) << both.standardError;
  EXPECT_EQ(both.standardOutput,
            "BUYER 1: smith-2026-01\r\n" + copy + "\fBUYER 2: smith-2026-01\r\n" + copy);
}

// The manual page is written by hand: its lists of the programmes (the synopsis of
// --programme, the records' programme field) must be the table's.
TEST(ManualPage, ListsTheProgrammesOfTheTable) {
  std::ifstream file(sourceDirectory() / "doc" / "pyrelkin.1");
  const std::string manual{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(manual.empty());
  std::string synopsis = ".BR ";
  std::string field = "(";
  for (std::size_t i = 0; i < kLoanProgrammes.size(); ++i) {
    const std::string name(kLoanProgrammes[i].commandName);
    synopsis += name + " | ";
    field += (i == 0 ? "" : i + 1 == kLoanProgrammes.size() ? " or " : ", ") + name;
  }
  synopsis += "all ]";
  field += "),";
  EXPECT_NE(manual.find(synopsis), std::string::npos) << synopsis;
  EXPECT_NE(manual.find(field), std::string::npos) << field;
}

TEST_F(BuyerFileRuns, CommandLineHelpAndUsageErrors) {
  for (const char* command : {"qualify", "closing"}) {
    const PlainRun help = subcommand({command, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.standardOutput.find(std::string("Usage: pyrelkin ") + command),
              std::string::npos)
        << help.standardOutput;
    std::size_t start = 0;
    while (start < help.standardOutput.size()) {
      const std::size_t end = help.standardOutput.find('\n', start);
      EXPECT_LE(end - start, 80u) << help.standardOutput.substr(start, end - start);
      start = end + 1;
    }
  }
  const PlainRun top = subcommand({"--help"});
  EXPECT_NE(top.standardOutput.find("pyrelkin qualify [--office DIR]"), std::string::npos);

  const PlainRun wrong = subcommand({"qualify", "--programme", "fha2", "buyer.json"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.standardOutput, "");
  const PlainRun escape = subcommand({"closing", "--format", "\x1b[31m", "buyer.json"});
  EXPECT_EQ(escape.status, 2);
  EXPECT_EQ(escape.standardError,
            "pyrelkin closing: --format: ?[31m not in {text,json,csv}\n"
            "Try 'pyrelkin closing --help'.\n");

  // A buyer file that is not there.
  const PlainRun missing = subcommand({"closing", "nobody.json"});
  EXPECT_EQ(missing.status, 66);
  EXPECT_EQ(missing.standardError, "pyrelkin closing: nobody.json: No such file or directory\n");
}

}  // namespace
}  // namespace pyrelkin::e2e
