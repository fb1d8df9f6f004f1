#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/devices/child_process.hpp"
#include "console/devices/printer.hpp"
#include "console/host/running_children.hpp"
#include "console/stop/program_error.hpp"
#include "tests/support/process_state.hpp"
#include "tests/support/temporary_folder.hpp"

namespace pyrelkin {
namespace {

namespace fs = std::filesystem;

using test_support::readFile;
using test_support::TemporaryFolder;

std::vector<std::string> shell(const std::string& script) { return {"sh", "-c", script}; }

// Runs one print job to its end; the message of the error it raised, empty when none.
std::string printJob(SpoolerPrinter& printer, const std::string& bytes, int writes = 1) {
  try {
    printer.open();
    for (int i = 0; i < writes; ++i) printer.write(bytes);
    printer.close();
  } catch (const ProgramError& error) {
    return error.what();
  }
  return {};
}

// No child of the test process may be left unreaped.
bool noChildLeft() {
  int status = 0;
  return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

TEST(SpoolerPrinter, FeedsTheBytesUnchangedAndWaitsForTheSpooler) {
  TemporaryFolder scratch("spooler-test");
  const fs::path out = scratch.file("job");
  std::string bytes;
  // More than a pipe holds, every byte value included.
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>(i % 256));
  SpoolerPrinter printer(shell("cat > '" + out.string() + "'"));
  EXPECT_EQ(printJob(printer, bytes), "");
  // close() has waited: the spooler has seen the whole job.
  EXPECT_EQ(readFile(out), bytes);
  EXPECT_TRUE(noChildLeft());
}

// A titled job adds `-t` and the title, as one argument whatever it holds, after the command's
// own words; an untitled one adds nothing.
TEST(SpoolerPrinter, TitledJobNamesItselfToTheSpooler) {
  TemporaryFolder scratch("spooler-test");
  const fs::path args = scratch.file("args");
  // "sh -c SCRIPT lp": the words after the script are the spooler's arguments, $1 onwards.
  const std::vector<std::string> spooler = {
      "sh", "-c",
      "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + args.string() + "'; cat > /dev/null",
      "lp"};
  const struct {
    std::string_view title;
    const char* arguments;
  } cases[] = {
      {"", ""},
      {"pyrelkin CONV qualification", "-t\npyrelkin CONV qualification\n"},
      {"it's $HOME; *", "-t\nit's $HOME; *\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    SpoolerPrinter printer(spooler);
    printer.openTitled(c.title);
    printer.write("REPORT\r\n");
    printer.close();
    EXPECT_EQ(readFile(args), c.arguments);
  }
  EXPECT_TRUE(noChildLeft());
}

TEST(SpoolerPrinter, SpoolerFailuresBecomeDeviceErrors) {
  struct Case {
    const char* what;
    std::vector<std::string> command;
    std::size_t size;
    const char* message;
  };
  const std::string big(300000, 'x');
  const Case cases[] = {
      {"spooler not on PATH", {"pyrelkin-no-such-spooler", "-s"}, 10, "Device unavailable"},
      {"spooler that cannot run its program", shell("exit 127"), 10, "Device unavailable"},
      // lp without a destination exits 1 without reading: the write sees EPIPE or the close
      // sees the status, and both are the refused job.
      {"refused job, short", shell("exit 1"), 10, "Device timeout"},
      {"refused job, long", shell("exit 1"), big.size(), "Device timeout"},
      {"spooler that stops reading and ends well", shell("head -c 10 >/dev/null"), big.size(),
       "Device I/O error"},
      {"spooler killed", shell("kill -9 $$"), 10, "Device I/O error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpoolerPrinter printer(c.command);
    // The test process keeps SIGPIPE at its default: an EPIPE must not kill it.
    EXPECT_EQ(printJob(printer, big.substr(0, c.size)), c.message);
    EXPECT_TRUE(noChildLeft());
  }
}

// What lp says goes with the error, for the stop screen: its first line, without the control
// characters that could act on the terminal. A spooler that says a great deal is read to its
// end while only the start of it is kept: it is never held up by words nobody reads.
TEST(SpoolerPrinter, TheSpoolersFirstMessageLineGoesWithTheError) {
  const struct {
    const char* spooler;
    const char* detail;
  } cases[] = {
      {"printf 'lp: Error - \\033[7mNo default destination.\\r\\nsecond line\\n' >&2; exit 1",
       "lp: Error - [7mNo default destination."},
      {"printf 'lp: too much to say\\n' >&2; head -c 16000000 /dev/zero | tr '\\0' x >&2; "
       "cat >/dev/null; exit 1",
       "lp: too much to say"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spooler);
    SpoolerPrinter printer(shell(c.spooler));
    try {
      printer.open();
      printer.write("REPORT\r\n");
      printer.close();
      ADD_FAILURE() << "the refused job passed";
    } catch (const ProgramError& error) {
      EXPECT_STREQ(error.what(), "Device timeout");
      EXPECT_EQ(error.detail(), c.detail);
    }
    EXPECT_TRUE(noChildLeft());
  }
}

// Keys for the waits: bytes written into a pipe, Ctrl+C among them or not.
class PipeKeys : public KeyWatch {
 public:
  PipeKeys() { EXPECT_EQ(::pipe2(ends_, O_CLOEXEC | O_NONBLOCK), 0); }
  ~PipeKeys() override {
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  void type(std::string_view keys) {
    EXPECT_EQ(::write(ends_[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  std::vector<int> descriptors() override { return {ends_[0]}; }
  bool interruptTyped() override {
    bool interrupt = false;
    char byte = 0;
    while (::read(ends_[0], &byte, 1) == 1) interrupt = interrupt || byte == 3;
    return interrupt;
  }

 private:
  int ends_[2] = {-1, -1};
};

// A spooler that neither takes its input nor ends is given up after the quiet limit (made short
// here), as a printer that does not answer; Ctrl+C typed while it is waited for breaks off.
// Either way the spooler is killed before its input ends: nothing is queued.
TEST(SpoolerPrinter, QuietSpoolerIsGivenUpAndControlCBreaksOff) {
  struct Case {
    const char* what;
    const char* spooler;  // %s: the file a finished job is moved to
    std::size_t size;
    const char* keys;
    const char* outcome;
  };
  const Case cases[] = {
      {"never reads", "sleep 20; cat > %s", 300000, "", "Device timeout"},
      {"reads, never ends", "cat > %s.part; sleep 20; mv %s.part %s", 10, "", "Device timeout"},
      {"Ctrl+C while it does not read", "sleep 20; cat > %s", 300000, "x\x03", "*Break*"},
      {"Ctrl+C while it does not end", "cat > %s.part; sleep 20; mv %s.part %s", 10, "\x03",
       "*Break*"},
      {"other keys only", "sleep 20; cat > %s", 300000, "abc\r", "Device timeout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryFolder scratch("spooler-test");
    const std::string out = scratch.file("job").string();
    std::string script = c.spooler;
    for (std::size_t at; (at = script.find("%s")) != std::string::npos;) script.replace(at, 2, out);
    PipeKeys keys;
    keys.type(c.keys);
    SpoolerPrinter printer(shell(script), systemProcessStarter(), &keys,
                           std::chrono::milliseconds(300));
    std::string outcome;
    try {
      printer.open();
      printer.write(std::string(c.size, 'x'));
      printer.close();
    } catch (const ProgramError& error) {
      outcome = error.what();
    } catch (const BreakRequested&) {
      outcome = "*Break*";
    }
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(noChildLeft());
  }
}

TEST(SpoolerPrinter, AbandonAndSecondCloseAreHarmless) {
  TemporaryFolder scratch("spooler-test");
  const fs::path out = scratch.file("job");
  SpoolerPrinter printer(shell("cat > '" + out.string() + "'"));
  printer.open();
  printer.write("PART");
  printer.abandon();
  EXPECT_EQ(readFile(out), "PART");
  printer.close();
  printer.abandon();
  EXPECT_TRUE(noChildLeft());
}

// A job the program is torn away from (its terminal went away) is killed before its input
// ends, so the spooler never takes the half report for a whole one; the stop of the program
// (abandon) prints what was written.
TEST(SpoolerPrinter, JobLeftOpenIsKilledNotPrinted) {
  TemporaryFolder scratch("spooler-test");
  const fs::path out = scratch.file("job");
  const std::string spooler =
      "cat > '" + out.string() + ".part' && mv '" + out.string() + ".part' '" + out.string() + "'";
  {
    SpoolerPrinter printer(shell(spooler));
    printer.open();
    printer.write("HALF");
  }
  EXPECT_FALSE(fs::exists(out));
  EXPECT_TRUE(noChildLeft());
  {
    SpoolerPrinter printer(shell(spooler));
    printer.open();
    printer.write("HALF");
    printer.abandon();
  }
  EXPECT_EQ(readFile(out), "HALF");
}

// The hexadecimal signal set on the line of /proc/PID/status that starts with field.
unsigned long long signalSet(const std::string& status, const char* field) {
  const std::size_t at = status.find(field);
  if (at == std::string::npos) return ~0ull;
  return std::stoull(status.substr(at + std::strlen(field)), nullptr, 16);
}

// The descriptors process pid holds, in ascending order and separated by blanks, read from
// /proc by the caller while the process waits.
std::string descriptorsOf(pid_t pid) {
  std::vector<int> numbers;
  const fs::path folder = fs::path("/proc") / std::to_string(pid) / "fd";
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    numbers.push_back(std::stoi(entry.path().filename().string()));
  std::sort(numbers.begin(), numbers.end());
  std::string listed;
  for (int number : numbers) listed += (listed.empty() ? "" : " ") + std::to_string(number);
  return listed;
}

TEST(SystemProcessStarter, ChildGetsDefaultSignalsAnEmptyMaskAndOnlyThreeDescriptors) {
  // What the program itself has set up: SIGPIPE and SIGINT ignored, SIGUSR1 blocked, and a
  // descriptor without close-on-exec.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction oldPipe {};
  struct sigaction oldInt {};
  ::sigaction(SIGPIPE, &ignore, &oldPipe);
  ::sigaction(SIGINT, &ignore, &oldInt);
  sigset_t usr1;
  sigset_t oldMask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, &oldMask);
  const int stray = ::open("/dev/null", O_RDONLY);

  const int out = ::memfd_create("child-report", MFD_CLOEXEC);
  ProcessStarter& starter = systemProcessStarter();
  // grep replaces the shell and reports on itself: exec keeps the signal mask and the ignored
  // signals. (A shell reporting on itself races with its own masking around fork.)
  const ChildStart started = starter.start(shell("exec grep -E '^Sig(Blk|Ign):' /proc/self/status"),
                                           {STDIN_FILENO, out, out}, ChildRole::spoolerJob);
  ASSERT_EQ(started.error, 0);
  const ChildEnd end = starter.wait(started.pid);
  // A second child, a shell, says it is ready and waits for a line, and the test lists its
  // descriptors from outside meanwhile: any lister run inside the child would see its own
  // directory or pipe descriptors as well. Between the two the shell opens nothing.
  int toChild[2];
  int fromChild[2];
  ASSERT_EQ(::pipe2(toChild, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(fromChild, O_CLOEXEC), 0);
  const ChildStart waiting = starter.start(shell("echo ready; read line"),
                                           {toChild[0], fromChild[1], out}, ChildRole::spoolerJob);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  ASSERT_EQ(waiting.error, 0);
  char ready[6] = {};
  std::size_t have = 0;
  for (ssize_t got;
       have < sizeof ready && (got = ::read(fromChild[0], ready + have, sizeof ready - have)) > 0;)
    have += static_cast<std::size_t>(got);
  const std::string descriptors = descriptorsOf(waiting.pid);
  EXPECT_EQ(std::string(ready, have), "ready\n");
  ::close(toChild[1]);
  ::close(fromChild[0]);
  starter.wait(waiting.pid);

  ::close(stray);
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  ::sigaction(SIGPIPE, &oldPipe, nullptr);
  ::sigaction(SIGINT, &oldInt, nullptr);

  EXPECT_FALSE(end.killed);
  EXPECT_EQ(end.code, 0);
  std::string report(4096, '\0');
  const ssize_t got = ::pread(out, report.data(), report.size(), 0);
  ::close(out);
  report.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  EXPECT_EQ(signalSet(report, "SigBlk:"), 0u) << report;
  // glibc's spawn leaves its own two internal signals (32 and 33) ignored in the child; no
  // program uses them, and the C library of the child sets them up itself when it needs them.
  constexpr unsigned long long kLibraryInternal = (1ull << 31) | (1ull << 32);
  EXPECT_EQ(signalSet(report, "SigIgn:") & ~kLibraryInternal, 0u) << report;
  EXPECT_EQ(descriptors, "0 1 2");
}

using test_support::processEnded;

// What the program does when it is ended before its children: each child is ended together
// with whatever it started itself (its process group); one that does not heed SIGTERM is
// killed after a short while. Every one is reaped and forgotten.
TEST(RunningChildren, EndAllEndsEachChildAndWhatItStarted) {
  TemporaryFolder scratch("spooler-test");
  const int noInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ProcessStarter& starter = systemProcessStarter();
  const std::string pids = scratch.file("pids").string();
  const ChildStart heeding =
      starter.start(shell("sleep 30 & echo $! >> '" + pids + "'; wait"),
                    {noInput, STDOUT_FILENO, STDERR_FILENO}, ChildRole::command);
  const ChildStart deaf =
      starter.start(shell("trap '' TERM; echo $$ >> '" + pids + "'; while :; do sleep 1; done"),
                    {noInput, STDOUT_FILENO, STDERR_FILENO}, ChildRole::command);
  ::close(noInput);
  ASSERT_EQ(heeding.error, 0);
  ASSERT_EQ(deaf.error, 0);
  std::vector<pid_t> started;
  for (int i = 0; i < 200 && started.size() < 2; ++i) {
    ::usleep(10000);
    started.clear();
    std::ifstream in(pids);
    for (pid_t pid = 0; in >> pid;) started.push_back(pid);
  }
  ASSERT_EQ(started.size(), 2u);
  EXPECT_FALSE(noChildLeft());

  running_children::endAll();

  EXPECT_TRUE(noChildLeft());
  for (pid_t pid : started) EXPECT_TRUE(processEnded(pid)) << pid;
}

TEST(SystemProcessStarter, MissingProgramIsReportedAsNotFound) {
  const ChildStart started = systemProcessStarter().start({"pyrelkin-no-such-program"},
                                                          ChildStreams{}, ChildRole::command);
  EXPECT_EQ(started.error, ENOENT);
  EXPECT_TRUE(noChildLeft());
}

}  // namespace
}  // namespace pyrelkin
