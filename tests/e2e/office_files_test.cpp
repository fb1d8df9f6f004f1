// The office's data files as editors of this system write them, through the real program: the
// sample files with their lines ended by a line feed alone, or a carriage return alone, show
// the same limits views as with CR LF; a file with no value stops the program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

constexpr const char* kDataFiles[] = {"VALIMITS.SEQ", "FHALIMIT.SEQ", "CFHARRAY.SEQ",
                                      "CLOSINGS.SEQ"};
constexpr std::string_view kContinue = "   Press the enter or return key to continue.";

// Each CR LF of text replaced by lineEnd.
std::string withLineEnds(const std::string& text, const std::string& lineEnd) {
  std::string result;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 2, "\r\n") == 0) {
      result += lineEnd;
      ++at;
    } else {
      result.push_back(text[at]);
    }
  }
  return result;
}

class OfficeFiles : public ProgramTest {
 protected:
  // The sample files with every CR LF replaced by lineEnd.
  void rewriteWithLineEnds(const std::string& lineEnd) {
    for (const char* name : kDataFiles) {
      const std::string original = office_.readFile(sourceDirectory() / "office" / name);
      ASSERT_NE(original.find("\r\n"), std::string::npos) << name << " has CR LF line ends";
      office_.writeFile(name, withLineEnds(original, lineEnd));
    }
  }

  // The four limits views of menu G (the CHFA one for Middlesex), as the screen shows them.
  std::vector<std::string> limitsViews() {
    std::vector<std::string> screens;
    PtySession& s = *session_;
    s.send("g");
    EXPECT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
    for (const char* choice : {"1", "2", "3", "4"}) {
      s.send(choice);
      if (std::string(choice) == "3") {
        EXPECT_TRUE(s.waitForText("CHOOSE THE NUMBER OF YOUR COUNTY")) << s.screenText();
        s.send("4");
      }
      EXPECT_TRUE(s.waitForText(kContinue)) << s.screenText();
      s.settle();
      screens.push_back(s.screenText());
      s.send("\r");
      EXPECT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
    }
    s.send("8");
    EXPECT_TRUE(atOptionsMenu(s));
    return screens;
  }
};

TEST_F(OfficeFiles, LineFeedsOrCarriageReturnsAloneReadAsCrLf) {
  ASSERT_NO_FATAL_FAILURE(startAtMenu());
  const std::vector<std::string> withCrLf = limitsViews();
  ASSERT_EQ(withCrLf.size(), 4u);
  EXPECT_NE(withCrLf[0].find("   MAX. MORTGAGE WITH NO DOWN PAYMENT = $806,500"), std::string::npos)
      << withCrLf[0];
  session_->send("h");
  ASSERT_EQ(session_->waitForExit(), 0);

  for (const std::string lineEnd : {"\n", "\r"}) {
    SCOPED_TRACE(lineEnd == "\n" ? "LF" : "CR");
    ASSERT_NO_FATAL_FAILURE(rewriteWithLineEnds(lineEnd));
    ASSERT_NO_FATAL_FAILURE(startAtMenu());
    const std::vector<std::string> rewritten = limitsViews();
    ASSERT_EQ(rewritten.size(), 4u);
    for (std::size_t view = 0; view < 4; ++view) EXPECT_EQ(rewritten[view], withCrLf[view]);
    session_->send("h");
    ASSERT_EQ(session_->waitForExit(), 0);
  }
}

// A VA run with the limits file written by an editor of this system uses its two values, not
// one value made of both lines' digits: the same report as with the CR LF file.
TEST_F(OfficeFiles, AQualificationRunReadsALineFeedFileAsWritten) {
  std::vector<std::string> reports;
  for (const char* file : {"806500,41\r\n", "806500\n41\n"}) {
    office_.writeFile("VALIMITS.SEQ", file);
    ASSERT_NO_FATAL_FAILURE(startAtMenu());
    PtySession& s = *session_;
    ASSERT_TRUE(enteredBuyer(s, "1"));
    s.send("c");
    answer("    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)?", "200");
    answer("    VA INTEREST RATE (IN %)?", "10");
    ASSERT_TRUE(s.waitForText("     PRESS Y OR N  ?")) << s.screenText();
    s.settle();
    reports.push_back(s.screenText());
    EXPECT_NE(reports.back().find("VA MORTGAGE"), std::string::npos) << s.screenText();
    s.send("n\rn\r");
    waitForMenu();
    s.send("h");
    ASSERT_EQ(s.waitForExit(), 0);
  }
  EXPECT_EQ(reports[1], reports[0]);
}

TEST_F(OfficeFiles, AnEmptyLimitsFileStopsWithInputPastEndOfFile) {
  office_.writeFile("VALIMITS.SEQ", "");
  ASSERT_NO_FATAL_FAILURE(startAtMenu());
  PtySession& s = *session_;
  s.send("g");
  ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
  s.send("1");
  ASSERT_TRUE(s.waitForText("Hit any key to return to system")) << s.screenText();
  EXPECT_NE(s.screenText().find("Input past end of file in module PYRELKIN at address 2B00:0118"),
            std::string::npos)
      << s.screenText();
}

}  // namespace
}  // namespace pyrelkin::e2e
