#pragma once

// Walking the real program to a place: the title screen, the options menu, the answers to entry
// prompts. Each step waits for what it needs on the screen and, when it never comes, fails with
// the screen as it is. Header-only, beside the pty session.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {

inline constexpr std::string_view kTitleNotice = "Press the enter or return key to continue.";
inline constexpr std::string_view kYourChoice =
    "                        ***** Y O U R  C H O I C E *****";
inline constexpr std::string_view kLimitsTitle =
    "  ***  VERIFY OR CHANGE VA, FHA, CHFA LIMITS OR FIXED CLOSING COST VALUES  ***";

// Session options for the office folder with the stand-in pager as PAGER.
inline SessionOptions withStandInPager(const OfficeFolder& office) {
  SessionOptions options = office.sessionOptions();
  options.environment.emplace_back("PAGER", (office.binDir() / "pager").string());
  return options;
}

// Session options that start the program as a shell that finds it on PATH does, by the name
// pyrelkin (a link in bin/ to the real one): the lines that name the command then say
// "pyrelkin".
inline SessionOptions startedByName(const OfficeFolder& office) {
  SessionOptions options = office.sessionOptions();
  std::error_code error;
  std::filesystem::create_symlink(defaultProgram(), office.binDir() / "pyrelkin", error);
  options.program = "pyrelkin";
  return options;
}

// The text shows somewhere on the screen.
inline ::testing::AssertionResult shows(PtySession& session, std::string_view text) {
  if (session.waitForText(text)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" never came:\n"
                                       << session.screenText();
}

// The options menu waits for a choice.
inline ::testing::AssertionResult atOptionsMenu(PtySession& session) {
  if (session.waitForRow(23, kYourChoice)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no options menu:\n" << session.screenText();
}

// Past the title screen with Enter, to the options menu.
inline ::testing::AssertionResult pastTitleScreen(PtySession& session) {
  auto seen = shows(session, kTitleNotice);
  if (!seen) return seen;
  session.send("\r");
  return atOptionsMenu(session);
}

// Types an answer and Enter once the prompt shows.
inline ::testing::AssertionResult answered(PtySession& session, std::string_view prompt,
                                           std::string_view text) {
  auto seen = shows(session, prompt);
  if (seen) {
    session.send(text);
    session.send("\r");
  }
  return seen;
}

// Menu A with the worked example's buyer: the salary (45000 unless given), 4 family members,
// taxes 1800 (150 a month), insurance 480 (40 a month), 30 years and the given number of
// families; N at the review, then the options menu again.
inline ::testing::AssertionResult enteredBuyer(PtySession& session, std::string_view families,
                                               std::string_view salary = "45000") {
  session.send("a");
  const std::pair<std::string_view, std::string_view> answers[] = {
      {"    ANNUAL SALARY?", salary},
      {"    NUMBER OF FAMILY MEMBERS?", "4"},
      {"    MONTHLY CHILD CARE EXPENSES?", "0"},
      {"    ANNUAL REAL ESTATE TAXES?", "1800"},
      {"    ESTIMATED ANNUAL COST OF H.O INS.?", "480"},
      {"    MORTGAGE PAYMENT YEARS?", "30"},
      {"    NUMBER OF FAMILIES IN HOME?", families},
      {"    PRESS Y OR N  ?", "n"},
  };
  for (const auto& [prompt, text] : answers) {
    auto done = answered(session, prompt, text);
    if (!done) return done;
  }
  return atOptionsMenu(session);
}

// Menu B with the worked example's conventional terms: 200 of debt, 10 % down, ratios 28 and 36,
// 10 % interest; the report then asks for the titled copy.
inline ::testing::AssertionResult enteredConventionalTerms(PtySession& session) {
  session.send("b");
  const std::pair<std::string_view, std::string_view> answers[] = {
      {"    MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)?", "200"},
      {"    ESTIMATED CONV. DOWN PAYMENT (IN %)?", "10"},
      {"    CONV. LOWEST QUALIFICATION RATIO (IN %)?", "28"},
      {"    CONV. HIGHEST QUALIFICATION RATIO (IN %)?", "36"},
      {"    CONV. INTEREST RATE (IN %)?", "10"},
  };
  for (const auto& [prompt, text] : answers) {
    auto done = answered(session, prompt, text);
    if (!done) return done;
  }
  return ::testing::AssertionSuccess();
}

// A test with the program in an office folder of its own.
class ProgramTest : public ::testing::Test {
 protected:
  // Starts the program and goes past the title screen to the options menu.
  void startAtMenu(SessionOptions options) {
    session_ = std::make_unique<PtySession>(std::move(options));
    ASSERT_TRUE(pastTitleScreen(*session_));
  }
  void startAtMenu() { startAtMenu(office_.sessionOptions()); }

  // The kept folder of the office's own state folder, and the files in it (none when it is not
  // there).
  std::filesystem::path keptFolder() const { return office_.stateDir() / "pyrelkin"; }
  std::vector<std::filesystem::path> keptFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(keptFolder(), error)) {
      files.push_back(entry.path());
    }
    return files;
  }

  void waitForMenu() { ASSERT_TRUE(atOptionsMenu(*session_)); }
  // Types an answer and Enter once the prompt is on the screen.
  void answer(std::string_view prompt, std::string_view text) {
    ASSERT_TRUE(answered(*session_, prompt, text));
  }

  OfficeFolder office_;
  std::unique_ptr<PtySession> session_;
};

}  // namespace pyrelkin::e2e
