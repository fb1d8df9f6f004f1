// Faults the program must live through, end to end: the terminal shrunk below its size and
// enlarged again in the middle of an entry, a long burst of keys of every kind, long idle
// waits, data files that cannot be read as files, and a thousand printed copies in one run.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness/pty_session.hpp"
#include "tests/e2e/process_probe.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kYourChoice = "                        ***** Y O U R  C H O I C E *****";
constexpr std::string_view kLimitsTitle =
    "  ***  VERIFY OR CHANGE VA, FHA, CHFA LIMITS OR FIXED CLOSING COST VALUES  ***";

class FaultSurvival : public ::testing::Test {
 protected:
  void start(std::vector<std::pair<std::string, std::string>> environment = {}) {
    SessionOptions options = office_.sessionOptions();
    options.environment.emplace_back("PAGER", (office_.binDir() / "pager").string());
    for (auto& variable : environment) options.environment.push_back(std::move(variable));
    session_ = std::make_unique<PtySession>(options);
    ASSERT_TRUE(session_->waitForText("Press the enter or return key to continue."))
        << session_->screenText();
    session_->send("\r");
    waitForMenu();
  }

  void waitForMenu() {
    ASSERT_TRUE(session_->waitForRow(23, kYourChoice)) << session_->screenText();
  }

  void answer(std::string_view prompt, std::string_view text) {
    ASSERT_TRUE(session_->waitForText(prompt)) << session_->screenText();
    session_->send(text);
    session_->send("\r");
  }

  OfficeFolder office_;
  std::unique_ptr<PtySession> session_;
};

// ---------------------------------------------------------------------------------------------
// A terminal made too small and large again while a figure is being typed.

TEST_F(FaultSurvival, ShrinkingTheTerminalMidEntryLosesNoTypedText) {
  start();
  PtySession& s = *session_;
  s.send("a");
  ASSERT_TRUE(s.waitForText("    ANNUAL SALARY?")) << s.screenText();
  s.send("45");
  ASSERT_TRUE(s.waitForRow(5, "    ANNUAL SALARY? 45")) << s.screenText();
  s.settle();
  const std::string before = s.screenText();
  const std::pair<int, int> cursor = s.cursor();

  s.resize(20, 60);
  ASSERT_TRUE(s.waitFor([&] { return s.screenText().find("ANNUAL SALARY") == std::string::npos; }))
      << s.screenText();
  s.settle();
  s.resize(25, 80);
  ASSERT_TRUE(s.waitForRow(5, "    ANNUAL SALARY? 45")) << s.screenText();
  s.settle();
  EXPECT_EQ(s.screenText(), before);  // the screen whole again
  EXPECT_EQ(s.cursor(), cursor);
  EXPECT_EQ(s.look(5, 5), (CellLook{15, 4}));

  s.send("000\r");
  ASSERT_TRUE(s.waitForText("    NUMBER OF FAMILY MEMBERS?")) << s.screenText();
  EXPECT_EQ(s.rowText(5), "    ANNUAL SALARY? 45000");
  EXPECT_EQ(s.bells(), 0);
  // The figure taken is the whole of what was typed on both sides of the resize.
  s.send("4\r");
  answer("    MONTHLY CHILD CARE EXPENSES?", "0");
  answer("    ANNUAL REAL ESTATE TAXES?", "1800");
  answer("    ESTIMATED ANNUAL COST OF H.O INS.?", "480");
  answer("    MORTGAGE PAYMENT YEARS?", "30");
  answer("    NUMBER OF FAMILIES IN HOME?", "1");
  ASSERT_TRUE(s.waitForText("    DO YOU WISH TO MAKE ANY CORRECTIONS ?")) << s.screenText();
  EXPECT_EQ(s.rowText(3), "   A--ANNUAL SALARY-------------------------------  $45,000");
  answer("    PRESS Y OR N  ?", "n");
  waitForMenu();
  s.send("h");
  EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace
}  // namespace pyrelkin::e2e
