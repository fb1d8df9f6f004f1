// The report channel's printer, the shell commands and the fatal stop, run by the console
// driver on a real terminal with the stand-in lp and pager.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/harness/pty_session.hpp"

#ifdef PYRELKIN_CONSOLE_DRIVER

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kDocumentation = "PYRELKIN USER GUIDE\nPAGE ONE\n\fPAGE TWO\n";

SessionOptions driver(const OfficeFolder& office, const char* scenario) {
  SessionOptions options = office.sessionOptions();
  options.program = PYRELKIN_CONSOLE_DRIVER;
  options.arguments = {scenario};
  options.environment.emplace_back("PAGER", (office.binDir() / "pager").string());
  return options;
}

// The row that holds text, 0 when none does.
int rowHolding(const PtySession& session, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (session.rowText(row).find(text) != std::string::npos) return row;
  }
  return 0;
}

// message, " in module PYRELKIN at address " and two groups of four hexadecimal digits.
bool isStopLine(const std::string& row, const std::string& message) {
  const std::string lead = message + " in module PYRELKIN at address ";
  if (row.size() != lead.size() + 9 || row.compare(0, lead.size(), lead) != 0) return false;
  for (std::size_t i = lead.size(); i < row.size(); ++i) {
    const bool colon = i == lead.size() + 4;
    const char c = row[i];
    if (colon ? c != ':' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// The stop screen: the message and its place on one row, an empty row, the notice; after the
// pause one key ends the program with status 0 and the terminal given back.
void expectStopScreenAndEnd(PtySession& session, const std::string& message) {
  ASSERT_TRUE(session.waitForText("Hit any key to return to system")) << session.screenText();
  const int notice = rowHolding(session, "Hit any key to return to system");
  ASSERT_GE(notice, 3);
  EXPECT_TRUE(isStopLine(session.rowText(notice - 2), message)) << session.screenText();
  EXPECT_EQ(session.rowText(notice - 1), "");
  // Still waiting well after the short pause: the stop does not end on its own, and the key
  // below comes when keys are read again.
  EXPECT_FALSE(session.waitForExit(1200ms).has_value());
  session.send("x");
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_TRUE(session.terminalIsCanonicalWithEcho());
}

TEST(ConsoleServices, PrintedReportReachesTheSpoolerByteForByte) {
  OfficeFolder office;
  PtySession session(driver(office, "print"));
  ASSERT_EQ(session.waitForExit(), 0) << session.screenText();
  EXPECT_EQ(office.readFile(office.recordFile("lp.args")), "-s\n");
  const std::string crlf = "\r\n";
  const std::string expected = "PRINTED REPORT" + crlf + std::string(80, 'A') + crlf + "B" + crlf +
                               std::string(80, '-') + crlf + crlf + std::string(80, '=') + crlf +
                               "AFTER" + crlf + "TOTAL" + std::string(14, ' ') + "   $1,234.50" +
                               crlf;
  EXPECT_EQ(office.readFile(office.recordFile("lp.input")), expected);
  EXPECT_TRUE(session.waitForText("DONE"));
}

TEST(ConsoleServices, RefusedPrintJobStopsWithDeviceTimeout) {
  OfficeFolder office;
  SessionOptions options = driver(office, "print");
  options.environment.emplace_back("PYRELKIN_TEST_LP_FAIL", "1");
  PtySession session(options);
  ASSERT_TRUE(session.waitForText("Hit any key to return to system")) << session.screenText();
  // What lp said stands on its own row, above the stop line.
  const int notice = rowHolding(session, "Hit any key to return to system");
  EXPECT_EQ(session.rowText(notice - 3), "lp: Error - No default destination.")
      << session.screenText();
  EXPECT_EQ(session.screenText().find("DONE"), std::string::npos);
  expectStopScreenAndEnd(session, "Device timeout");
}

TEST(ConsoleServices, MissingSpoolerStopsWithDeviceUnavailable) {
  OfficeFolder office;
  const fs::path emptyBin = office.path().parent_path() / "empty-bin";
  fs::create_directories(emptyBin);
  SessionOptions options = driver(office, "print");
  options.binDir.clear();
  options.environment.emplace_back("PATH", emptyBin.string());
  PtySession session(options);
  expectStopScreenAndEnd(session, "Device unavailable");
}

TEST(ConsoleServices, PagerGetsTheDocumentationOnTheHandedOverTerminal) {
  OfficeFolder office;
  office.writeFile("PYRELKIN.DOC", kDocumentation);
  PtySession session(driver(office, "pager"));
  ASSERT_EQ(session.waitForExit(), 0) << session.screenText();
  // The file that was checked is handed over open.
  EXPECT_EQ(office.readFile(office.recordFile("pager.args")), "/dev/fd/3\n");
  EXPECT_EQ(office.readFile(office.recordFile("pager.input")), kDocumentation);
  // The pager found the terminal as a shell leaves it: line editing and echo on.
  const std::string modes = office.readFile(office.recordFile("pager.stty"));
  EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
  EXPECT_TRUE(session.waitForText("DONE"));
}

TEST(ConsoleServices, PrintedDocumentationGoesToLpAsAFile) {
  OfficeFolder office;
  office.writeFile("PYRELKIN.DOC", kDocumentation);
  PtySession session(driver(office, "print-doc"));
  ASSERT_EQ(session.waitForExit(), 0) << session.screenText();
  // The file that was checked is lp's standard input; the job keeps its name as its title.
  EXPECT_EQ(office.readFile(office.recordFile("lp.args")), "-s\n-t\nPYRELKIN.DOC\n");
  EXPECT_EQ(office.readFile(office.recordFile("lp.input")), kDocumentation);
}

TEST(ConsoleServices, MissingDocumentationIsReportedAndAwaitsEnter) {
  OfficeFolder office;
  office.removeFile("PYRELKIN.DOC");
  PtySession session(driver(office, "pager"));
  ASSERT_TRUE(session.waitForText("File not found")) << session.screenText();
  ASSERT_TRUE(session.waitForText("   PRESS RETURN OR ENTER TO CONTINUE")) << session.screenText();
  // No pager was started for a file that is not there; only Enter goes on.
  EXPECT_FALSE(fs::exists(office.recordFile("pager.args")));
  session.send(" ");
  ASSERT_TRUE(session.waitForBells(1));
  EXPECT_FALSE(session.waitForExit(300ms).has_value());
  session.send("\r");
  EXPECT_TRUE(session.waitForText("DONE")) << session.screenText();
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(ConsoleServices, FailingPrintCommandReportsItselfAndTheProgramGoesOn) {
  OfficeFolder office;
  office.writeFile("PYRELKIN.DOC", kDocumentation);
  SessionOptions options = driver(office, "print-doc");
  options.environment.emplace_back("PYRELKIN_TEST_LP_FAIL", "1");
  PtySession session(options);
  // lp's own complaint is told on the program's screen, and which key goes on.
  ASSERT_TRUE(session.waitForText("   PRESS RETURN OR ENTER TO CONTINUE")) << session.screenText();
  const int notice = rowHolding(session, "   PRESS RETURN OR ENTER TO CONTINUE");
  EXPECT_EQ(session.rowText(notice - 2), "lp: Error - No default destination.");
  EXPECT_FALSE(session.waitForExit(300ms).has_value());
  session.send("\r");
  EXPECT_TRUE(session.waitForText("DONE")) << session.screenText();
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_TRUE(session.terminalIsCanonicalWithEcho());
}

// A pager that is not there: the shell's complaint, one key, and the program goes on with the
// terminal its own again (the pager never got to take the terminal's foreground).
TEST(ConsoleServices, MissingPagerIsReportedAndTheProgramGoesOn) {
  OfficeFolder office;
  SessionOptions options = driver(office, "pager");
  options.environment.emplace_back("PAGER", "pyrelkin-no-such-pager -x");
  PtySession session(options);
  ASSERT_TRUE(session.waitForText("pyrelkin-no-such-pager: not found")) << session.screenText();
  session.send("\r");
  EXPECT_TRUE(session.waitForText("DONE")) << session.screenText();
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_TRUE(session.terminalIsCanonicalWithEcho());
}

}  // namespace
}  // namespace pyrelkin::e2e

#endif  // PYRELKIN_CONSOLE_DRIVER
