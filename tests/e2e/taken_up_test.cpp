// A session ended half way and taken up again: what was typed shows at its entry lines, and the
// walk finished with Enter at each of them gives the report an uninterrupted session gives. The
// kept file is always one the program and the subcommands take.

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

// One step of a walk from the options menu: a menu letter, a choice key once its prompt shows,
// or an entry line with the keys typed at it. An item's line (a buyer's item, a term, a
// closing-cost item) shows its kept figure when taken up; a question's (Y or N) never does.
struct Step {
  char letter = 0;
  std::string_view prompt = {};
  std::string_view keys = {};
  bool item = true;
};

Step menu(char letter) { return Step{letter}; }
Step chosen(std::string_view prompt, char key) { return Step{key, prompt}; }
Step question(std::string_view prompt, std::string_view keys) {
  return Step{0, prompt, keys, false};
}

// The worked example's buyer with one family, then the review declined.
const std::vector<Step> kBuyer = {
    menu('a'),
    {0, "    ANNUAL SALARY?", "45000"},
    {0, "    NUMBER OF FAMILY MEMBERS?", "4"},
    {0, "    MONTHLY CHILD CARE EXPENSES?", "0"},
    {0, "    ANNUAL REAL ESTATE TAXES?", "1800"},
    {0, "    ESTIMATED ANNUAL COST OF H.O INS.?", "480"},
    {0, "    MORTGAGE PAYMENT YEARS?", "30"},
    {0, "    NUMBER OF FAMILIES IN HOME?", "1"},
    question("    PRESS Y OR N  ?", "n"),
};

const std::vector<Step> kConvRun = {
    menu('b'),
    {0, "    MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)?", "200"},
    {0, "    ESTIMATED CONV. DOWN PAYMENT (IN %)?", "10"},
    {0, "    CONV. LOWEST QUALIFICATION RATIO (IN %)?", "28"},
    {0, "    CONV. HIGHEST QUALIFICATION RATIO (IN %)?", "36"},
    {0, "    CONV. INTEREST RATE (IN %)?", "7.5"},
};

const std::vector<Step> kChfaRun = {
    menu('e'),
    chosen("  CHOOSE THE NUMBER OF YOUR COUNTY", '2'),
    {0, "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (CFHA)?", "200"},
    {0, "    CFHA INTEREST RATE (IN %)?", "9"},
};

const std::vector<Step> kFhaRun = {
    menu('d'),
    {0, "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (FHA)?", "300"},
    {0, "    FHA INTEREST RATE (IN %)?", "9.5"},
};

// The conventional closing-cost example, with a name typed in quotes with blanks around it.
const std::vector<Step> kEstimate = {
    menu('f'),
    {0, "MORTGAGE TYPE (ENTER CONV  VA  FHA OR CHFA)?", "CONV"},
    {0, "SALES PRICE OF HOME?", "100000"},
    {0, "ANNUAL REAL ESTATE TAXES?", "1200"},
    {0, "ESTIMATED ANNUAL COST OF H.O INS.?", "360"},
    {0, "    PRESS Y OR N  ?", "N"},
    {0, "NAME OF BUYER OR AGENT?", "\"  J. SMITH  \""},
    {0, "TODAYS DATE (MO/DAY/YR)?", "12/22/26"},
    {0, "MORTGAGE YEARS ?", "30"},
    {0, "     INTEREST?", "10"},
    {0, "POINTS TO BUYER ?", "2"},
    {0, "POINTS TO SELLER?", "1"},
    {0, "DOWN PAYMENT (IN %)?", "10"},
    {0, "NUMBER OF FAMILIES IN HOME?", "1"},
    question("     PRESS Y OR N  ?", "n"),
};

constexpr std::string_view kQualificationReport = "DO YOU WISH A HARD COPY WITH TITLE ?";
constexpr std::string_view kClosingReport = "         DO YOU WISH A HARD COPY ?";

std::vector<Step> joined(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The estimate's report left without a copy, back to the options menu.
const std::vector<Step> kEstimateWithoutCopy =
    joined({kEstimate, {question("         DO YOU WISH A HARD COPY ?", "n")}});

enum class End { sigterm, sighup, closedTerminal, ctrlC, kill9 };
enum class TakeUp { newest, named, asOfficeFile };

struct Interruption {
  const char* name;
  std::vector<Step> walk;
  std::size_t endAfter;    // steps taken before the end
  std::size_t resumeFrom;  // the menu letter the session taken up starts with
  End end;
  TakeUp takeUp;
  std::string_view report;
};

class TakenUp : public ProgramTest, public ::testing::WithParamInterface<Interruption> {
 protected:
  // Takes the steps; at a line whose item was kept, the line must show the figure and Enter
  // alone takes it.
  ::testing::AssertionResult walked(const std::vector<Step>& steps, std::size_t from,
                                    std::size_t to, std::size_t keptBefore = 0) {
    PtySession& s = *session_;
    for (std::size_t i = from; i < to; ++i) {
      const Step& step = steps[i];
      if (step.letter != 0) {
        auto ready = step.prompt.empty() ? atOptionsMenu(s) : shows(s, step.prompt);
        if (!ready) return ready;
        s.send(std::string(1, step.letter));
        continue;
      }
      if (step.item && i < keptBefore) {
        // The figure as it was typed, a quoted name as its quotes keep it.
        auto seen = answered(s, std::string(step.prompt) + " " + std::string(step.keys), "");
        if (!seen) return seen;
      } else if (auto seen = answered(s, step.prompt, step.keys); !seen) {
        return seen;
      }
    }
    return ::testing::AssertionSuccess();
  }

  void end(End how) {
    PtySession& s = *session_;
    switch (how) {
      case End::sigterm:
        s.signal(SIGTERM);
        break;
      case End::sighup:
        s.signal(SIGHUP);
        break;
      case End::closedTerminal:
        s.closeTerminal();
        break;
      case End::ctrlC:
        s.send("\x03");
        ASSERT_TRUE(shows(s, "Hit any key to return to system"));
        s.settle(std::chrono::milliseconds(700));  // past the short pause, whose keys are dropped
        s.send("x");
        break;
      case End::kill9:
        s.signal(SIGKILL);
        break;
    }
    EXPECT_TRUE(s.waitForExit().has_value());
  }

  // The screen at the report once it has settled.
  std::string reportScreen(std::string_view report) {
    EXPECT_TRUE(shows(*session_, report));
    session_->settle();
    return session_->screenText();
  }
};

TEST_P(TakenUp, FinishingWithEnterAtTheKeptFiguresGivesTheUninterruptedReport) {
  const Interruption& c = GetParam();
  startAtMenu();
  ASSERT_TRUE(walked(c.walk, 0, c.walk.size()));
  const std::string uninterrupted = reportScreen(c.report);
  session_.reset();
  fs::remove_all(keptFolder());

  startAtMenu();
  ASSERT_TRUE(walked(c.walk, 0, c.endAfter));
  // A figure accepted is on disk before the next line is asked.
  const bool atEnd = c.endAfter == c.walk.size();
  ASSERT_TRUE(shows(*session_, atEnd                               ? c.report
                               : c.walk[c.endAfter].prompt.empty() ? kYourChoice
                                                                   : c.walk[c.endAfter].prompt));
  ASSERT_NO_FATAL_FAILURE(end(c.end));
  const std::vector<fs::path> kept = keptFiles();
  ASSERT_EQ(kept.size(), 1u);

  SessionOptions options = office_.sessionOptions();
  switch (c.takeUp) {
    case TakeUp::newest:
      options.arguments = {"--recover"};
      break;
    case TakeUp::named:
      options.arguments = {"--recover", kept.front().string()};
      break;
    case TakeUp::asOfficeFile:
      fs::copy_file(kept.front(), office_.path() / "buyer.json",
                    fs::copy_options::overwrite_existing);
      options.arguments = {"--buyer", "buyer.json"};
      break;
  }
  startAtMenu(options);
  ASSERT_TRUE(walked(c.walk, c.resumeFrom, c.walk.size(), c.endAfter));
  EXPECT_EQ(reportScreen(c.report), uninterrupted);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TakenUp,
    ::testing::Values(
        // Two of the buyer's items typed: menu A shows them, the rest is typed.
        Interruption{"HalfABuyer", joined({kBuyer, kConvRun}), 3, 0, End::sigterm, TakeUp::newest,
                     kQualificationReport},
        // At the review: every item shows again.
        Interruption{"TheBuyersReview", joined({kBuyer, kConvRun}), 8, 0, End::ctrlC, TakeUp::named,
                     kQualificationReport},
        // The FHA debt typed, its rate not yet.
        Interruption{"HalfTheFhaTerms", joined({kBuyer, kFhaRun}), 11, 9, End::closedTerminal,
                     TakeUp::newest, kQualificationReport},
        // The county chosen and the CHFA debt typed: the county is chosen again by its key.
        Interruption{"HalfTheChfaTerms", joined({kBuyer, kChfaRun}), 12, 9, End::sighup,
                     TakeUp::named, kQualificationReport},
        Interruption{"ThreeConvTerms", joined({kBuyer, kConvRun}), 13, 9, End::sighup,
                     TakeUp::asOfficeFile, kQualificationReport},
        // Five closing-cost items, the oil heat answer among them, before the buyer's figures.
        Interruption{"HalfAnEstimate", kEstimate, 6, 0, End::ctrlC, TakeUp::named, kClosingReport},
        // At the review of the estimate: computed it is not.
        Interruption{"AnEstimateNotComputed", kEstimate, 14, 0, End::kill9, TakeUp::newest,
                     kClosingReport},
        // An estimate, then the buyer's salary: menu A shows the salary, not the estimate's
        // taxes, insurance, years and families it crossed into the buyer's.
        Interruption{"AnEstimateBeforeTheBuyer", joined({kEstimateWithoutCopy, kBuyer, kFhaRun}),
                     18, 16, End::sigterm, TakeUp::newest, kQualificationReport},
        // A finished estimate, its report on the screen: menu F shows every item again.
        Interruption{"AFinishedEstimate", kEstimate, 15, 0, End::sigterm, TakeUp::asOfficeFile,
                     kClosingReport}),
    [](const auto& run) { return std::string(run.param.name); });

class KeptFigures : public TakenUp {
 protected:
  PlainRun withoutTerminal(std::vector<std::string> arguments) {
    SessionOptions options = office_.sessionOptions();
    options.arguments = std::move(arguments);
    return runWithoutTerminal(options);
  }
};

// Nothing typed: a run refused before the buyer's figures, a county chosen alone. No file is
// made and nothing is said of kept figures.
TEST_F(KeptFigures, ASessionWithNothingTypedLeavesNothingAndSaysNothing) {
  const std::vector<std::vector<Step>> walks = {
      {menu('b')},
      {menu('e'), question("", "")},
  };
  for (const std::vector<Step>& walk : walks) {
    SCOPED_TRACE(walk.front().letter);
    startAtMenu();
    ASSERT_TRUE(walked(walk, 0, 1));
    if (walk.size() > 1) {
      ASSERT_TRUE(shows(*session_, "  CHOOSE THE NUMBER OF YOUR COUNTY"));
      session_->send("2");
    }
    ASSERT_TRUE(shows(*session_, "ENTER THE BUYER STATISTICS FIRST"));
    end(End::sigterm);
    EXPECT_TRUE(keptFiles().empty());
    EXPECT_EQ(session_->output().find("pyrelkin:"), std::string::npos) << session_->output();
  }
}

// A VA rate of 8 % taken for 30 years is too high for the 5000 years typed since: the file keeps
// VA's run unfinished, without the rate, and is taken up; VA asked for by name is refused for
// the rate that is missing.
TEST_F(KeptFigures, TermsTheBuyersLaterFiguresRefuseAreKeptUnfinished) {
  std::vector<Step> walk = joined({kBuyer,
                                   {menu('c'),
                                    {0, "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)?", "200"},
                                    {0, "    VA INTEREST RATE (IN %)?", "8"},
                                    question("     PRESS Y OR N  ?", "n"),
                                    question("     PRESS Y OR N  ?", "n")},
                                   kBuyer});
  walk[walk.size() - 3].keys = "5000";
  startAtMenu();
  ASSERT_TRUE(walked(walk, 0, walk.size()));
  ASSERT_TRUE(atOptionsMenu(*session_));
  end(End::sigterm);
  ASSERT_EQ(keptFiles().size(), 1u);
  const std::string kept = keptFiles().front().string();
  EXPECT_NE(office_.readFile(kept).find(
                "\"va\": {\n    \"monthlyDebt\": 200,\n    \"unfinished\": true\n  }"),
            std::string::npos)
      << office_.readFile(kept);

  EXPECT_EQ(withoutTerminal({"qualify", "--programme", "va", kept}).standardError,
            "pyrelkin qualify: " + kept + ":1: va.interestRate: missing\n");

  SessionOptions options = office_.sessionOptions();
  options.arguments = {"--recover"};
  startAtMenu(options);
  session_->send("c");
  answer("    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)? 200", "");
  ASSERT_TRUE(shows(*session_, "    VA INTEREST RATE (IN %)?"));
  EXPECT_EQ(session_->screenText().find("VA INTEREST RATE (IN %)? 8"), std::string::npos);
}

// An estimate made before choice A: the subcommand computes it from the closing-cost items
// alone, as from a file of those items. A file named to take up without a terminal says
// nothing of kept figures.
TEST_F(KeptFigures, AnEstimateWithoutTheBuyersFiguresIsComputedFromTheFile) {
  startAtMenu();
  ASSERT_TRUE(walked(kEstimate, 0, kEstimate.size()));
  ASSERT_TRUE(shows(*session_, kClosingReport));
  end(End::sigterm);
  ASSERT_EQ(keptFiles().size(), 1u);
  const std::string kept = keptFiles().front().string();
  office_.writeFile("estimate.json",
                    R"({"closing": {"mortgageType": "CONV", "salesPrice": 100000,
                        "annualTaxes": 1200, "annualInsurance": 360, "heatingSystem": "N",
                        "requesterName": "J. SMITH", "todaysDate": "12/22/26",
                        "paymentYears": 30, "interestRate": 10, "buyerPoints": 2,
                        "sellerPoints": 1, "downPaymentPercent": 10, "familiesInHome": 1}})");
  const PlainRun fromKept = withoutTerminal({"closing", kept});
  EXPECT_EQ(fromKept.status, 0) << fromKept.standardError;
  EXPECT_EQ(fromKept.standardOutput, withoutTerminal({"closing", "estimate.json"}).standardOutput);

  const PlainRun noTerminal = withoutTerminal({"--recover", kept});
  EXPECT_EQ(noTerminal.status, 2);
  EXPECT_EQ(noTerminal.standardError.find("kept"), std::string::npos) << noTerminal.standardError;
}

}  // namespace
}  // namespace pyrelkin::e2e
