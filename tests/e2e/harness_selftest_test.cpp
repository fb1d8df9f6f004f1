// Checks of the end-to-end harness itself, against small shell commands, so that a failure of
// the program's tests can be trusted to be the program's.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

SessionOptions shell(const OfficeFolder& office, std::string command) {
  SessionOptions options = office.sessionOptions();
  options.program = "/bin/sh";
  options.arguments = {"-c", std::move(command)};
  return options;
}

TEST(HarnessSelfTest, ReadsTextColoursBellsAndExitStatus) {
  OfficeFolder office;
  PtySession session(shell(office,
                           "printf '\\033[44mAB\\a\\033[97;41m\\342\\224\\214\\033[0m\\r\\n"
                           "\\033[1;37mC\\033[0m\\a'; exit 3"));
  EXPECT_EQ(session.waitForExit(), 3);
  EXPECT_EQ(session.rowText(1), "AB┌");
  EXPECT_EQ(session.rowText(2), "C");
  // Unlike rowText, textAt keeps the unwritten fourth cell as a blank. The bell between B and the
  // corner takes no cell, so the corner, three bytes of UTF-8, sits in column 3.
  EXPECT_EQ(session.textAt(1, 2, 3), "B┌ ");
  EXPECT_EQ(session.look(1, 1), (CellLook{-1, 4, false}));
  // No reset comes before 97;41, so it overrides the blue background from 44: 97 is bright white,
  // index 8 + 7 = 15, and 41 is red, index 1.
  EXPECT_EQ(session.look(1, 3), (CellLook{15, 1, false}));
  EXPECT_EQ(session.look(1, 4), (CellLook{-1, -1, false}));
  // Bold is reported apart from the colour: 1;37 stays at index 7 and isn't brightened to 15.
  EXPECT_EQ(session.look(2, 1), (CellLook{7, -1, true}));
  EXPECT_EQ(session.bells(), 2);
  EXPECT_FALSE(session.usedAlternateScreen());
}

TEST(HarnessSelfTest, GivesTheChildAnEightyByTwentyFiveUtf8Terminal) {
  OfficeFolder office;
  office.writeFile("marker.txt", "here");
  // The brackets make empty variables visible on the row. The bare echo ends the line of
  // marker.txt, which has no newline of its own, so the path of lp starts on row 4.
  PtySession session(shell(office,
                           "stty size; echo \"$TERM $LANG [$LC_ALL] [$LINES$COLUMNS]\"; "
                           "cat marker.txt; echo; command -v lp"));
  ASSERT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.rowText(1), "25 80");
  EXPECT_EQ(session.rowText(2), "xterm-256color C.UTF-8 [] []");
  EXPECT_EQ(session.rowText(3), "here");
  EXPECT_EQ(session.rowText(4), (office.binDir() / "lp").string());
}

TEST(HarnessSelfTest, ReportsSignalsAsOneHundredTwentyEightPlusTheNumber) {
  OfficeFolder office;
  {
    PtySession session(shell(office, "kill -TERM $$"));
    EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
  }
  {
    // With exec, sleep takes over the shell's process, so the signal reaches it directly. Its 10
    // seconds outlast the 5 second default wait, so a lost signal can't pass as a normal end.
    PtySession session(shell(office, "echo ready; exec sleep 10"));
    ASSERT_TRUE(session.waitForText("ready"));
    session.signal(SIGHUP);
    EXPECT_EQ(session.waitForExit(), 128 + SIGHUP);
    EXPECT_LT(session.cpuTime(), std::chrono::milliseconds(500));
  }
}

TEST(HarnessSelfTest, SeesTheTerminalModeTheProgramLeaves) {
  OfficeFolder office;
  {
    PtySession session(shell(office, "stty -icanon -echo; echo done"));
    ASSERT_EQ(session.waitForExit(), 0);
    // The modes belong to the terminal, not to the process, so they can still be read after the
    // child has exited.
    EXPECT_FALSE(session.terminalIsCanonicalWithEcho());
  }
  {
    PtySession session(shell(office, "echo done"));
    ASSERT_EQ(session.waitForExit(), 0);
    EXPECT_TRUE(session.terminalIsCanonicalWithEcho());
  }
}

TEST(HarnessSelfTest, SendsKeysAndNoticesTheAlternateScreen) {
  OfficeFolder office;
  // Without -icanon, dd would wait for a whole line; without -echo, the typed x would show up by
  // itself. Waiting for ALT ensures both settings are in force before the key is sent.
  PtySession session(shell(office,
                           "stty -icanon -echo min 1; printf '\\033[?1049hALT'; "
                           "k=$(dd bs=1 count=1 2>/dev/null); printf '\\033[?1049l[%s]' \"$k\""));
  ASSERT_TRUE(session.waitForText("ALT"));
  EXPECT_TRUE(session.onAlternateScreen());
  session.send("x");
  ASSERT_EQ(session.waitForExit(), 0);
  EXPECT_TRUE(session.usedAlternateScreen());
  EXPECT_FALSE(session.onAlternateScreen());
  EXPECT_EQ(session.rowText(1), "[x]");  // back on the main screen

  // Switching there and straight back, as a terminal library may do on start, is no use.
  PtySession brief(shell(office, "printf '\033[?1049h\033[22;0;0t\033(B\033[m\033[?1049lMAIN'"));
  ASSERT_EQ(brief.waitForExit(), 0);
  EXPECT_FALSE(brief.usedAlternateScreen());
  EXPECT_EQ(brief.rowText(1), "MAIN");
}

TEST(HarnessSelfTest, ClosingTheTerminalHangsUpTheChild) {
  OfficeFolder office;
  PtySession session(shell(office, "echo ready; exec sleep 10"));
  ASSERT_TRUE(session.waitForText("ready"));
  session.closeTerminal();
  // A hangup gives 128 + 1 = 129. The 1 second limit is far below the sleep, so only the closed
  // terminal can explain the end.
  EXPECT_EQ(session.waitForExit(1s), 128 + SIGHUP);
}

TEST(HarnessSelfTest, MeasuresTheProcessorTimeOfARunningChild) {
  OfficeFolder office;
  PtySession busy(shell(office, "echo go; while :; do :; done"));
  PtySession idle(shell(office, "echo go; exec sleep 10"));
  ASSERT_TRUE(busy.waitForText("go"));
  ASSERT_TRUE(idle.waitForText("go"));
  // Taken after both have printed go, so the cost of starting up stays out of the differences.
  // Neither child ends by itself within the test; the destructors kill them.
  const auto busyBefore = busy.runningCpuTime();
  const auto idleBefore = idle.runningCpuTime();
  std::this_thread::sleep_for(300ms);
  // Of 300 ms slept, a third is enough for the busy loop, which leaves room for a loaded machine.
  EXPECT_GT(busy.runningCpuTime() - busyBefore, 100ms);
  EXPECT_LT(idle.runningCpuTime() - idleBefore, 20ms);
}

TEST(HarnessSelfTest, RunsWithoutATerminal) {
  OfficeFolder office;
  // With /dev/null as input, read meets end of file at once instead of blocking, and the explicit
  // exit 2 hides its failure status.
  const PlainRun run = runWithoutTerminal(
      shell(office, "test -t 0 || echo not-a-tty; echo oops >&2; read line; exit 2"));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.standardOutput, "not-a-tty\n");
  EXPECT_EQ(run.standardError, "oops\n");
}

// The stand-ins, as the program will call them.
TEST(HarnessSelfTest, StandInLpRecordsArgumentsAndBytes) {
  OfficeFolder office;
  {
    PtySession session(shell(office, "printf 'A\\000\\r\\n\\014\\377' | lp -s"));
    ASSERT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(office.readFile(office.recordFile("lp.args")), "-s\n");
    // The length is given because the string holds a zero byte: without it, the expected value
    // would stop after A.
    EXPECT_EQ(office.readFile(office.recordFile("lp.input")), std::string("A\0\r\n\f\xff", 6));
    // An empty screen still reads as newlines, since screenText joins the rows with them.
    EXPECT_EQ(session.screenText().find_first_not_of("\n"), std::string::npos);  // silent
  }
  {
    office.writeFile("REPORT.DOC", "line 1\r\nline 2\r\n");
    PtySession session(shell(office, "lp -s REPORT.DOC </dev/null"));
    ASSERT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(office.readFile(office.recordFile("lp.args")), "-s\nREPORT.DOC\n");
    EXPECT_EQ(office.readFile(office.recordFile("lp.input")), "line 1\r\nline 2\r\n");
    // Both blocks share one office, so the count includes the run above, while the arguments and
    // input hold just the latest run.
    EXPECT_EQ(office.readFile(office.recordFile("lp.count")), "2\n");
  }
}

TEST(HarnessSelfTest, StandInLpFailsOnPurposeWithoutReadingItsInput) {
  OfficeFolder office;
  // In a pipeline, $? is the status of the last command, here lp, and it is printed on row 2.
  SessionOptions options = shell(office, "exec 2>&1; printf x | lp -s; echo $?");
  options.environment = {{"PYRELKIN_TEST_LP_FAIL", "1"}};
  PtySession session(options);
  ASSERT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.rowText(1), "lp: Error - No default destination.");
  EXPECT_EQ(session.rowText(2), "1");
  EXPECT_FALSE(std::filesystem::exists(office.recordFile("lp.input")));
}

TEST(HarnessSelfTest, StandInPagerCopiesItsFile) {
  OfficeFolder office;
  office.writeFile("PYRELKIN.DOC", "page one\r\n");
  SessionOptions options = shell(office, "$PAGER -e PYRELKIN.DOC; echo status $?");
  options.environment = {{"PAGER", (office.binDir() / "pager").string()}};
  PtySession session(options);
  ASSERT_EQ(session.waitForExit(), 0);
  // Being on the first row, this also shows that the pager wrote nothing to the screen.
  EXPECT_EQ(session.rowText(1), "status 0");
  EXPECT_EQ(office.readFile(office.recordFile("pager.args")), "-e\nPYRELKIN.DOC\n");
  EXPECT_EQ(office.readFile(office.recordFile("pager.input")), "page one\r\n");
  // The leading space matters: stty prints a disabled mode as -icanon, which a search for the bare
  // word would also match.
  EXPECT_NE(office.readFile(office.recordFile("pager.stty")).find(" icanon"), std::string::npos);
}

}  // namespace
}  // namespace pyrelkin::e2e
