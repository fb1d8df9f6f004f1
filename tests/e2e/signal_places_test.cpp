// The program ended from outside by SIGTERM, SIGINT, SIGQUIT or SIGHUP wherever it may wait:
// the menus, entry lines, the reports on the screen, the county, limits, refusal and correction
// screens, with a print job at a spooler that takes its time and with a pager that stays. After
// each: the status 128 + n, the terminal's settings as a fresh terminal has them, nothing of the
// session left running, and no print job taken.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"
#include "tests/e2e/process_probe.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCountyQuestion = "  CHOOSE THE NUMBER OF YOUR COUNTY";

// The program in its office folder with a spooler that waits a minute before it reads a job
// and a pager that stays until it is ended; helpers to walk it to a place.
class Walk {
 public:
  Walk() {
    SessionOptions options = withStandInPager(office_);
    options.environment.emplace_back("PYRELKIN_TEST_PAGER_SLEEP", "1");
    options.environment.emplace_back("PYRELKIN_TEST_LP_SLOW", "1");
    session_ = std::make_unique<PtySession>(options);
  }
  // A failing test leaves no stand-in waiting out its minute either.
  ~Walk() {
    const pid_t session = session_->pid();
    session_.reset();
    for (pid_t pid : probe::sessionProcesses(session)) ::kill(pid, SIGKILL);
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  PtySession& session() { return *session_; }
  const OfficeFolder& office() const { return office_; }

  ::testing::AssertionResult see(std::string_view text) { return shows(*session_, text); }
  ::testing::AssertionResult menu() { return atOptionsMenu(*session_); }
  ::testing::AssertionResult toMenu() { return pastTitleScreen(*session_); }
  // Types an answer and Enter once the prompt shows.
  ::testing::AssertionResult answer(std::string_view prompt, std::string_view text) {
    return answered(*session_, prompt, text);
  }
  // Menu A with the worked example's buyer, or another salary, and the given number of
  // families.
  ::testing::AssertionResult enterBuyer(std::string_view families,
                                        std::string_view salary = "45000") {
    return enteredBuyer(*session_, families, salary);
  }

  // A recorded process id of a stand-in, once it is there.
  std::optional<pid_t> recorded(const char* name) {
    std::optional<pid_t> pid;
    session_->waitFor(
        [&] {
          std::ifstream in(office_.recordFile(name));
          pid_t value = 0;
          if (in >> value && value > 0) pid = value;
          return pid.has_value();
        },
        5s);
    return pid;
  }

 private:
  OfficeFolder office_;
  std::unique_ptr<PtySession> session_;
};

// Conventional run of the worked example up to its screen report and the first question.
::testing::AssertionResult conventionalReport(Walk& w) {
  auto done = w.toMenu();
  if (done) done = w.enterBuyer("1");
  w.session().send("b");
  if (done) done = w.answer("    MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)?", "200");
  if (done) done = w.answer("    ESTIMATED CONV. DOWN PAYMENT (IN %)?", "10");
  if (done) done = w.answer("    CONV. LOWEST QUALIFICATION RATIO (IN %)?", "28");
  if (done) done = w.answer("    CONV. HIGHEST QUALIFICATION RATIO (IN %)?", "36");
  if (done) done = w.answer("    CONV. INTEREST RATE (IN %)?", "10");
  if (done) done = w.see("      ALLOWABLE CONV. MORTGAGE AMOUNT =   $95,103");
  if (done) done = w.see("     PRESS Y OR N  ?");
  return done;
}

// Menu F with a conventional loan up to the review of the thirteen items.
::testing::AssertionResult closingReview(Walk& w) {
  auto done = w.toMenu();
  w.session().send("f");
  const std::pair<std::string_view, std::string_view> answers[] = {
      {"     MORTGAGE TYPE (ENTER CONV  VA  FHA OR CHFA)?", "conv"},
      {"SALES PRICE OF HOME?", "100000"},
      {"ANNUAL REAL ESTATE TAXES?", "1200"},
      {"ESTIMATED ANNUAL COST OF H.O INS.?", "360"},
      {"    PRESS Y OR N  ?", "n"},
      {"NAME OF BUYER OR AGENT?", "JOHN SMITH"},
      {"TODAYS DATE (MO/DAY/YR)?", "12/22/26"},
      {"MORTGAGE YEARS ?", "30"},
      {"     INTEREST?", "10"},
      {"POINTS TO BUYER ?", "2"},
      {"POINTS TO SELLER?", "1"},
      {"DOWN PAYMENT (IN %)?", "10"},
      {"NUMBER OF FAMILIES IN HOME?", "1"},
  };
  for (const auto& [prompt, text] : answers) {
    if (done) done = w.answer(prompt, text);
  }
  if (done) done = w.see("   DO YOU WISH TO MAKE ANY CORRECTIONS ?");
  if (done) done = w.see("     PRESS Y OR N  ?");
  return done;
}

// The limits menu, then a choice on it.
::testing::AssertionResult limitsChoice(Walk& w, std::string_view key) {
  auto done = w.toMenu();
  w.session().send("g");
  if (done && !w.session().waitForRow(3, kLimitsTitle)) {
    done = ::testing::AssertionFailure() << "no limits menu:\n" << w.session().screenText();
  }
  if (done) w.session().send(key);
  return done;
}

struct Place {
  const char* name;
  std::function<::testing::AssertionResult(Walk&)> reach;
  // Which stand-in runs there: its process id file, so the test knows it is running.
  const char* child = nullptr;
  // Whether the program has handed the terminal to that child, in the modes it found.
  bool terminalHandedOver = false;
  // Whether the program is still at work on typed keys when the signal comes.
  bool busy = false;
};

std::vector<Place> places() {
  return {
      {"OptionsMenu", [](Walk& w) { return w.toMenu(); }},
      {"NoBuyerRefusal",
       [](Walk& w) {
         auto done = w.toMenu();
         w.session().send("b");
         if (done) done = w.see("   ENTER THE BUYER STATISTICS FIRST (OPTIONS MENU A)");
         return done;
       }},
      {"ConventionalEntryLine",
       [](Walk& w) {
         auto done = w.toMenu();
         if (done) done = w.enterBuyer("1");
         w.session().send("b");
         if (done) done = w.see("    MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)?");
         w.session().send("12");
         if (done) done = w.see("    MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)? 12");
         return done;
       }},
      {"ScreenReport", conventionalReport},
      {"PrinterReadyQuestion",
       [](Walk& w) {
         auto done = conventionalReport(w);
         w.session().send("y\r");
         if (done) done = w.see("MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN");
         return done;
       }},
      {"PrintingTitledCopy",
       [](Walk& w) {
         auto done = conventionalReport(w);
         w.session().send("y\r");
         if (done) done = w.see("MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN");
         w.session().send("\r");
         return done;
       },
       "lp.child"},
      {"PrintingResultsOnly",
       [](Walk& w) {
         auto done = conventionalReport(w);
         w.session().send("n\r");
         if (done) done = w.see("DO YOU WISH A HARD COPY OF RESULTS ONLY ?");
         if (done) w.session().settle();
         w.session().send("y\r");
         return done;
       },
       "lp.child"},
      {"VaEntryLine",
       [](Walk& w) {
         auto done = w.toMenu();
         if (done) done = w.enterBuyer("1");
         w.session().send("c");
         if (done) done = w.answer("    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)?", "0");
         if (done) done = w.see("    VA INTEREST RATE (IN %)?");
         return done;
       }},
      {"ChfaEntryLine",
       [](Walk& w) {
         auto done = w.toMenu();
         if (done) done = w.enterBuyer("1");
         w.session().send("e");
         if (done) done = w.see(kCountyQuestion);
         w.session().send("4");
         if (done) done = w.see("    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (CFHA)?");
         return done;
       }},
      {"FhaFamiliesRefusal",
       [](Walk& w) {
         auto done = w.toMenu();
         if (done) done = w.enterBuyer("5");
         w.session().send("d");
         if (done) done = w.see("   PRESS RETURN OR ENTER TO CONTINUE");
         return done;
       }},
      {"ChfaCountyScreen",
       [](Walk& w) {
         auto done = w.toMenu();
         w.session().send("e");
         if (done) done = w.see(kCountyQuestion);
         return done;
       }},
      {"ChfaIncomeRefusal",
       [](Walk& w) {
         auto done = w.toMenu();
         if (done) done = w.enterBuyer("1", "999999");  // above every county's income limit
         w.session().send("e");
         if (done) done = w.see(kCountyQuestion);
         w.session().send("4");
         if (done) done = w.see(" MONTHLY INCOME EXCEEDS LIMIT FOR Middlesex COUNTY");
         return done;
       }},
      {"ClosingCountyScreen",
       [](Walk& w) {
         auto done = w.toMenu();
         w.session().send("f");
         if (done) done = w.answer("     MORTGAGE TYPE (ENTER CONV  VA  FHA OR CHFA)?", "chfa");
         if (done) done = w.see(kCountyQuestion);
         return done;
       }},
      {"ClosingReview", closingReview},
      {"ClosingCorrectionLetter",
       [](Walk& w) {
         auto done = closingReview(w);
         w.session().send("y\r");
         if (done) done = w.see("WHICH LETTERED ITEM ?");
         return done;
       }},
      {"ClosingCorrectionEntry",
       [](Walk& w) {
         auto done = closingReview(w);
         w.session().send("y\r");
         if (done) done = w.see("WHICH LETTERED ITEM ?");
         w.session().send("b");
         if (done) done = w.see("   SALES PRICE OF HOME              ?");
         return done;
       }},
      {"ClosingReport",
       [](Walk& w) {
         auto done = closingReview(w);
         w.session().send("n\r");
         if (done) done = w.see("         DO YOU WISH A HARD COPY ?");
         return done;
       }},
      {"ClosingCorrectionCountyScreen",
       [](Walk& w) {
         auto done = closingReview(w);
         w.session().send("y\r");
         if (done) done = w.see("WHICH LETTERED ITEM ?");
         w.session().send("a");
         if (done) done = w.answer("   MORTGAGE TYPE (CONV VA FHA OR CHFA)  ?", "chfa");
         if (done) done = w.see(kCountyQuestion);
         return done;
       }},
      {"ClosingPriceRefusal",
       [](Walk& w) {
         auto done = w.toMenu();
         w.session().send("f");
         if (done) done = w.answer("     MORTGAGE TYPE (ENTER CONV  VA  FHA OR CHFA)?", "chfa");
         if (done) done = w.see(kCountyQuestion);
         w.session().send("4");
         if (done) done = w.answer("     SALES PRICE OF HOME?", "99999999");
         if (done) done = w.see("SALES PRICE EXCEEDS LIMIT FOR Middlesex COUNTY");
         if (done) done = w.see("   Press the enter or return key to continue.");
         return done;
       }},
      {"PrintingClosingCopy",
       [](Walk& w) {
         auto done = closingReview(w);
         w.session().send("n\r");
         if (done) done = w.see("         DO YOU WISH A HARD COPY ?");
         if (done) done = w.answer("             PRESS Y OR N  ?", "y");
         if (done) done = w.see("MAKE SURE PRINTER IS ON & READY. THEN PRESS ENTER OR RETURN");
         w.session().send("\r");
         return done;
       },
       "lp.child"},
      {"LimitsMenu", [](Walk& w) { return limitsChoice(w, ""); }},
      {"VaLimitsView",
       [](Walk& w) {
         auto done = limitsChoice(w, "1");
         if (done) done = w.see("   MAX. MORTGAGE WITH NO DOWN PAYMENT =");
         return done;
       }},
      {"FhaLimitsView",
       [](Walk& w) {
         auto done = limitsChoice(w, "2");
         if (done) done = w.see("    FHA HIGHEST QUALIFICATION RATIO =");
         return done;
       }},
      {"LimitsCountyScreen",
       [](Walk& w) {
         auto done = limitsChoice(w, "3");
         if (done) done = w.see(kCountyQuestion);
         return done;
       }},
      {"ChfaLimitsView",
       [](Walk& w) {
         auto done = limitsChoice(w, "3");
         if (done) done = w.see(kCountyQuestion);
         w.session().send("5");
         if (done) done = w.see("*** INCOME LIMITS ***");
         if (done) done = w.see("Press the enter or return key to continue.");
         return done;
       }},
      {"FixedClosingCostsView",
       [](Walk& w) {
         auto done = limitsChoice(w, "4");
         if (done) done = w.see("   THESE ARE APPROXIMATE VALUES AND SHOULD BE REASONABLE");
         return done;
       }},
      {"PrinterNotice",
       [](Walk& w) {
         auto done = limitsChoice(w, "6");
         if (done) done = w.see("           PRESS THE SPACE BAR NOW");
         return done;
       }},
      {"PrintingDocumentation",
       [](Walk& w) {
         auto done = limitsChoice(w, "6");
         if (done) done = w.see("           PRESS THE SPACE BAR NOW");
         w.session().send(" ");
         return done;
       },
       "lp.child", false},
      {"PagerRunning",
       [](Walk& w) {
         auto done = limitsChoice(w, "5");
         if (done) done = w.see("      PRESS THE SPACE BAR NOW");
         w.session().send(" ");
         return done;
       },
       "pager.child", true},
      {"WhileTakingABurstOfKeys",
       [](Walk& w) {
         auto done = w.toMenu();
         w.session().send("a");
         if (done) done = w.see("    ANNUAL SALARY?");
         // More than a line holds: each key past the 255th is refused with a beep.
         w.session().send(std::string(20000, '7'));
         return done;
       },
       nullptr, false, true},
      {"StopScreen",
       [](Walk& w) {
         w.office().removeFile("VALIMITS.SEQ");
         auto done = w.toMenu();
         w.session().send("c");
         if (done) done = w.see("Hit any key to return to system");
         return done;
       }},
  };
}

struct SignalCase {
  const char* name;
  int number;
};

constexpr SignalCase kSignals[] = {
    {"TERM", SIGTERM}, {"INT", SIGINT}, {"QUIT", SIGQUIT}, {"HUP", SIGHUP}};

struct PlaceAndSignal {
  std::size_t place;
  SignalCase signal;
};

// Every place with every signal.
std::vector<PlaceAndSignal> cases() {
  std::vector<PlaceAndSignal> result;
  const std::size_t count = places().size();
  for (std::size_t place = 0; place < count; ++place) {
    for (const SignalCase& signal : kSignals) result.push_back({place, signal});
  }
  return result;
}

void PrintTo(const PlaceAndSignal& c, std::ostream* out) {
  *out << places()[c.place].name << " with SIG" << c.signal.name;
}

class SignalAtPlace : public ::testing::TestWithParam<PlaceAndSignal> {};

TEST_P(SignalAtPlace, EndsCleanlyWithTheSignalsStatus) {
  const Place place = places()[GetParam().place];
  const int signalNumber = GetParam().signal.number;
  Walk walk;
  PtySession& s = walk.session();
  ASSERT_TRUE(place.reach(walk));
  std::optional<pid_t> child;
  if (place.child != nullptr) {
    child = walk.recorded(place.child);
    ASSERT_TRUE(child.has_value()) << "the stand-in never started:\n" << s.screenText();
  }
  if (!place.busy) s.settle(100ms, 1s);
  ASSERT_FALSE(s.exited()) << s.screenText();
  // The program has the terminal in raw mode, or the child it was handed to has it as found.
  EXPECT_EQ(s.terminalIsCanonicalWithEcho(), place.terminalHandedOver);

  s.signal(signalNumber);
  EXPECT_EQ(s.waitForExit(), 128 + signalNumber);

  const std::optional<termios> modes = s.terminalModes();
  const termios fresh = probe::freshTerminalModes();
  ASSERT_TRUE(modes.has_value());
  EXPECT_EQ(modes->c_iflag, fresh.c_iflag);
  EXPECT_EQ(modes->c_oflag, fresh.c_oflag);
  EXPECT_EQ(modes->c_cflag, fresh.c_cflag);
  EXPECT_EQ(modes->c_lflag, fresh.c_lflag);
  EXPECT_EQ(std::memcmp(modes->c_cc, fresh.c_cc, sizeof fresh.c_cc), 0);

  const std::vector<pid_t> left = probe::sessionLeftovers(s.pid());
  EXPECT_TRUE(left.empty()) << left.size() << " process(es) of the session still run, first "
                            << left.front();
  // The spooler never took the half-written job: it was killed before it read it.
  EXPECT_FALSE(fs::exists(walk.office().recordFile("lp.input")));
  EXPECT_FALSE(fs::exists(walk.office().recordFile("lp.count")));
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, SignalAtPlace, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<PlaceAndSignal>& c) {
                           return std::string(places()[c.param.place].name) + "_" +
                                  c.param.signal.name;
                         });

}  // namespace
}  // namespace pyrelkin::e2e
