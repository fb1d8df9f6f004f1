// Printing through a real CUPS scheduler: the test starts a private cupsd of its own (its own
// configuration, spool, socket and client settings, so nothing of the machine's own CUPS is read
// or changed), makes a raw queue whose device is the capture backend of tests/e2e/cups/, prints
// through the real lp, and compares the bytes that reach the device with those sent.
//
// Skipped, with the reason, where cupsd is not installed or cannot run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"
#include "tests/support/temporary_folder.hpp"

#ifdef PYRELKIN_CONSOLE_DRIVER

extern char** environ;

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

// A program on PATH or in the system folders where Debian keeps the scheduler's tools.
std::optional<fs::path> findProgram(const std::string& name) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  path += ":/usr/sbin:/sbin:/usr/bin:/bin";
  std::stringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    const fs::path candidate = fs::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

using test_support::readFile;
using test_support::writeFile;

// The folder of the scheduler's helper programs: cups-config's answer, else Debian's.
fs::path systemServerBin() {
  if (const auto config = findProgram("cups-config")) {
    SessionOptions options;
    options.program = config->string();
    options.arguments = {"--serverbin"};
    const PlainRun run = runWithoutTerminal(options);
    std::string answer = run.standardOutput;
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    if (run.status == 0 && !answer.empty()) return answer;
  }
  return "/usr/lib/cups";
}

// A private scheduler, stopped by its process id when the test ends.
class PrivateScheduler {
 public:
  PrivateScheduler() {
    try {
      root_ = test_support::makeTemporaryFolder("pyrelkin-cups");
    } catch (const std::system_error&) {
      problem_ = "cannot make a temporary folder";
      return;
    }
    socket_ = root_ / "cups.sock";
    capture_ = root_ / "captured";
  }

  ~PrivateScheduler() {
    stop();
    std::error_code ignored;
    if (!pdfConfiguration_.empty()) fs::remove(pdfConfiguration_, ignored);
    fs::remove_all(root_, ignored);
  }

  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  // Starts cupsd and makes the default queue "capture"; false (with problem()) when the
  // scheduler cannot run here.
  bool start() {
    if (!problem_.empty()) return false;
    const auto cupsd = findProgram("cupsd");
    lpadmin_ = findProgram("lpadmin").value_or("");
    lpstat_ = findProgram("lpstat").value_or("");
    if (!cupsd || lpadmin_.empty() || lpstat_.empty() || !findProgram("lp")) {
      problem_ = "cupsd, lpadmin, lpstat or lp is not installed (packages cups, cups-client)";
      return false;
    }
    if (::geteuid() != 0) {
      // The scheduler runs a backend of mode 0700 as root only, and only root may start it
      // with a configuration of its own that keeps the machine's CUPS untouched.
      problem_ = "a private cupsd with its own backend needs root";
      return false;
    }
    if (!layOut()) return false;

    const fs::path log = root_ / "log" / "cupsd.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> words = {cupsd->string(),
                                      "-f",
                                      "-c",
                                      (root_ / "etc" / "cupsd.conf").string(),
                                      "-s",
                                      (root_ / "etc" / "cups-files.conf").string()};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int failed = posix_spawn(&pid_, cupsd->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
      pid_ = -1;
      problem_ = "cupsd cannot be started";
      return false;
    }

    // Ready once lpstat reaches it through the private socket.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (true) {
      const PlainRun probe = client(lpstat_, {"-r"});
      if (probe.status == 0 && probe.standardOutput.find("is running") != std::string::npos &&
          probe.standardOutput.find("not") == std::string::npos) {
        break;
      }
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        problem_ =
            "cupsd cannot run here: " + readFile(log) + readFile(root_ / "log" / "error_log");
        return false;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        problem_ = "cupsd did not answer in time: " + readFile(root_ / "log" / "error_log");
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    const PlainRun queue = client(
        lpadmin_, {"-p", "capture", "-v", "capture:" + capture_.string(), "-m", "raw", "-E"});
    const PlainRun chosen = client(lpadmin_, {"-d", "capture"});
    if (queue.status != 0 || chosen.status != 0) {
      problem_ = "the capture queue cannot be made: " + queue.standardError + chosen.standardError;
      return false;
    }
    return true;
  }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 250; ++i) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  // What a client of this scheduler, and only of it, has in its environment.
  std::vector<std::pair<std::string, std::string>> clientEnvironment() const {
    return {{"CUPS_SERVER", socket_.string()},
            {"CUPS_SERVERROOT", (root_ / "client").string()},
            {"HOME", (root_ / "home").string()},
            {"PRINTER", ""},
            {"LPDEST", ""}};
  }

  // Waits until the device has taken jobs jobs in all; the bytes it received.
  std::optional<std::string> capturedAfter(int jobs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string done = readFile(capture_.string() + ".jobs");
      int count = 0;
      for (const char c : done) count += c == '\n';
      if (count >= jobs) return readFile(capture_);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  // Adds the queue "pdf", made default, as the README's recipe makes it: the PDF printer of
  // printer-driver-cups-pdf, whose backend writes each job as a PDF file, with the renderer
  // whose fonts map back to their letters, A4 paper and margins that keep 80 columns on a line.
  // The backend reads its settings from the system's CUPS folder only: a file of its own there,
  // named for this scheduler, points it into the private folder, and goes with the scheduler.
  // False, with problem(), where the PDF printer is not installed.
  bool addPdfQueue() {
    const fs::path backend = systemServerBin() / "backend" / "cups-pdf";
    const fs::path ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
    if (!fs::exists(backend) || !fs::exists(ppd) || !findProgram("pdftotext") ||
        !fs::exists(systemServerBin() / "filter" / "texttopdf")) {
      problem_ =
          "the PDF printer is not installed (packages printer-driver-cups-pdf, "
          "cups-filters, poppler-utils)";
      return false;
    }
    // The filters that turn text into PDF run as the scheduler's own user, not as root: they
    // must be able to reach the private folder.
    ::chmod(root_.c_str(), 0755);
    std::error_code error;
    const fs::path ours = root_ / "serverbin" / "backend" / "cups-pdf";
    fs::copy_file(backend, ours, error);
    ::chmod(ours.c_str(), 0700);  // run as root, as it must be
    const std::string instance = "pyrelkin-test-" + std::to_string(::getpid());
    pdfConfiguration_ = "/etc/cups/cups-pdf-" + instance + ".conf";
    for (const char* folder : {"pdf", "pdf-spool"}) fs::create_directories(root_ / folder);
    writeFile(pdfConfiguration_, "Out " + (root_ / "pdf").string() + "\n" + "AnonDirName " +
                                     (root_ / "pdf").string() + "\n" + "Spool " +
                                     (root_ / "pdf-spool").string() + "\n" + "Log " +
                                     (root_ / "log").string() + "\n" + "Grp root\n");
    const PlainRun queue =
        client(lpadmin_, {"-p", "pdf", "-v", "cups-pdf:/" + instance, "-P", ppd.string(), "-o",
                          "pdftops-renderer-default=pdftocairo", "-o", "PageSize=A4", "-o",
                          "page-left-default=9", "-o", "page-right-default=9", "-o",
                          "page-top-default=36", "-o", "page-bottom-default=36", "-E"});
    const PlainRun chosen = client(lpadmin_, {"-d", "pdf"});
    if (queue.status != 0 || chosen.status != 0) {
      problem_ = "the PDF queue cannot be made: " + queue.standardError + chosen.standardError;
      return false;
    }
    return true;
  }

  // A file the PDF printer wrote: its name and its text as `pdftotext -fixed 7.2` reads it
  // (7.2 points a character: the text filter's 10 characters an inch, so each character of a
  // line reads back in its own column).
  struct PrintedPdf {
    std::string name;
    std::string text;
  };

  // Waits until the PDF printer has written count files and the scheduler has no job left
  // (a job is done once its file is whole); the files, oldest job first.
  std::optional<std::vector<PrintedPdf>> pdfsAfter(std::size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      std::vector<fs::path> files;
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(root_ / "pdf", error)) {
        if (entry.path().extension() == ".pdf") files.push_back(entry.path());
      }
      const PlainRun pending = client(lpstat_, {"-o"});
      if (files.size() >= count && pending.status == 0 && pending.standardOutput.empty()) {
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
          return fs::last_write_time(a) < fs::last_write_time(b);
        });
        std::vector<PrintedPdf> printed;
        for (const fs::path& file : files) {
          SessionOptions options;
          options.program = findProgram("pdftotext")->string();
          options.arguments = {"-fixed", "7.2", file.string(), "-"};
          printed.push_back({file.filename().string(),
                             runWithoutTerminal(options, std::chrono::seconds(20)).standardOutput});
        }
        return printed;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

  std::string log() const { return readFile(root_ / "log" / "error_log"); }
  const std::string& problem() const { return problem_; }

 private:
  bool layOut() {
    for (const char* folder : {"etc", "etc/ppd", "etc/ssl", "spool", "spool/tmp", "cache", "state",
                               "log", "client", "home", "serverbin", "serverbin/backend"}) {
      fs::create_directories(root_ / folder);
    }
    // The scheduler's own helpers come from the system; the backends are only the capture one.
    const fs::path system = systemServerBin();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(system, error)) {
      if (entry.path().filename() == "backend") continue;
      fs::create_directory_symlink(entry.path(), root_ / "serverbin" / entry.path().filename(),
                                   error);
    }
    const fs::path backend = root_ / "serverbin" / "backend" / "capture";
    fs::copy_file(sourceDirectory() / "tests" / "e2e" / "cups" / "capture", backend, error);
    if (error) {
      problem_ = "the capture backend cannot be copied: " + error.message();
      return false;
    }
    // Mode 0700: the scheduler runs it as root, so that it may write the capture file here.
    ::chmod(backend.c_str(), 0700);

    const std::string r = root_.string();
    writeFile(root_ / "etc" / "cups-files.conf", "ServerRoot " + r +
                                                     "/etc\n"
                                                     "RequestRoot " +
                                                     r +
                                                     "/spool\n"
                                                     "TempDir " +
                                                     r +
                                                     "/spool/tmp\n"
                                                     "CacheDir " +
                                                     r +
                                                     "/cache\n"
                                                     "StateDir " +
                                                     r +
                                                     "/state\n"
                                                     "ServerBin " +
                                                     r +
                                                     "/serverbin\n"
                                                     "ServerKeychain " +
                                                     r +
                                                     "/etc/ssl\n"
                                                     "AccessLog " +
                                                     r +
                                                     "/log/access_log\n"
                                                     "ErrorLog " +
                                                     r +
                                                     "/log/error_log\n"
                                                     "PageLog " +
                                                     r +
                                                     "/log/page_log\n"
                                                     "FileDevice No\n"
                                                     "Sandboxing Relaxed\n");
    writeFile(root_ / "etc" / "cupsd.conf",
              "Listen " + r +
                  "/cups.sock\n"
                  "LogLevel warn\n"
                  "Browsing Off\n"
                  "DefaultAuthType None\n"
                  "WebInterface No\n"
                  "JobRetryLimit 0\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    // An empty client.conf: the clients take CUPS_SERVER and nothing of /etc/cups.
    writeFile(root_ / "client" / "client.conf", "");
    return true;
  }

  PlainRun client(const fs::path& program, std::vector<std::string> arguments) const {
    SessionOptions options;
    options.program = program.string();
    options.arguments = std::move(arguments);
    options.environment = clientEnvironment();
    options.workingDirectory = root_;
    return runWithoutTerminal(options, std::chrono::seconds(10));
  }

  fs::path root_;
  fs::path pdfConfiguration_;
  fs::path socket_;
  fs::path capture_;
  fs::path lpadmin_;
  fs::path lpstat_;
  pid_t pid_ = -1;
  std::string problem_;
};

SessionOptions driverThroughScheduler(const OfficeFolder& office, const PrivateScheduler& cups,
                                      const char* scenario) {
  SessionOptions options = office.sessionOptions();
  options.program = PYRELKIN_CONSOLE_DRIVER;
  options.arguments = {scenario};
  // The real lp from PATH, not the stand-in.
  options.binDir.clear();
  for (auto& variable : cups.clientEnvironment()) options.environment.push_back(variable);
  return options;
}

TEST(CupsPrinting, FileAndStreamedReportArriveUnchangedAtTheDevice) {
  PrivateScheduler cups;
  if (!cups.start()) GTEST_SKIP() << "No private CUPS scheduler: " << cups.problem();

  OfficeFolder office;
  // A form holding every byte value, line ends of both kinds and a form feed: a raw queue must
  // pass all of them through.
  std::string form = "FORM\r\n";
  for (int byte = 0; byte < 256; ++byte) form += static_cast<char>(byte);
  form += "\nLAST LINE\f\r\n";
  office.writeFile("PYRFORM", form);

  {
    PtySession session(driverThroughScheduler(office, cups, "print-form"));
    ASSERT_EQ(session.waitForExit(10s), 0) << session.screenText() << cups.log();
  }
  const std::optional<std::string> first = cups.capturedAfter(1);
  ASSERT_TRUE(first.has_value()) << "the job did not reach the device\n" << cups.log();
  EXPECT_EQ(*first, form);

  // The report channel streams its bytes into lp's standard input.
  {
    PtySession session(driverThroughScheduler(office, cups, "print"));
    ASSERT_EQ(session.waitForExit(10s), 0) << session.screenText() << cups.log();
  }
  const std::string crlf = "\r\n";
  const std::string report = "PRINTED REPORT" + crlf + std::string(80, 'A') + crlf + "B" + crlf +
                             std::string(80, '-') + crlf + crlf + std::string(80, '=') + crlf +
                             "AFTER" + crlf + "TOTAL" + std::string(14, ' ') + "   $1,234.50" +
                             crlf;
  const std::optional<std::string> both = cups.capturedAfter(2);
  ASSERT_TRUE(both.has_value()) << "the second job did not reach the device\n" << cups.log();
  EXPECT_EQ(*both, form + report);
}

// The lines of a printed copy as they read on paper: line ends of either kind, trailing blanks
// and the end of the page left out.
std::vector<std::string> paperLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  auto finish = [&] {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
    line.clear();
  };
  for (const char c : text) {
    if (c == '\n') {
      finish();
    } else if (c != '\f') {
      line.push_back(c);
    }
  }
  if (!line.empty()) finish();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// A conventional run with the titled copy: one job for the spooler.
::testing::AssertionResult printTitledQualificationCopy(PtySession& s) {
  auto done = enteredBuyer(s, "1");
  if (done) done = enteredConventionalTerms(s);
  if (done) done = answered(s, "     PRESS Y OR N  ?", "y");
  if (done) done = shows(s, "THEN PRESS ENTER OR RETURN");
  if (!done) return done;
  s.send("\r");
  return atOptionsMenu(s);
}

// A conventional closing-cost estimate for a buyer with accents in the name, and its copy.
::testing::AssertionResult printClosingCostCopy(PtySession& s) {
  s.send("f");
  const std::pair<std::string_view, std::string_view> answers[] = {
      {"     MORTGAGE TYPE (ENTER CONV  VA  FHA OR CHFA)?", "conv"},
      {"SALES PRICE OF HOME?", "100000"},
      {"ANNUAL REAL ESTATE TAXES?", "1200"},
      {"ESTIMATED ANNUAL COST OF H.O INS.?", "360"},
      {"    PRESS Y OR N  ?", "n"},
      {"NAME OF BUYER OR AGENT?",
       "JOS\xC3\x89 \xC3\x91\xC3\x9C\xC3\x91"
       "EZ"},
      {"TODAYS DATE (MO/DAY/YR)?", "12/24/26"},
      {"MORTGAGE YEARS ?", "30"},
      {"     INTEREST?", "10"},
      {"POINTS TO BUYER ?", "2"},
      {"POINTS TO SELLER?", "1"},
      {"DOWN PAYMENT (IN %)?", "10"},
      {"NUMBER OF FAMILIES IN HOME?", "1"},
      {"     PRESS Y OR N  ?", "n"},
      {"             PRESS Y OR N  ?", "y"},
  };
  for (const auto& [prompt, text] : answers) {
    auto done = answered(s, prompt, text);
    if (!done) return done;
  }
  auto done = shows(s, "THEN PRESS ENTER OR RETURN");
  if (!done) return done;
  s.send("\r");
  return atOptionsMenu(s);
}

const std::string kAccentedOffice =
    "CAF\xC3\x89 \xC3\x87"
    "A REALTY\n12 RUE DE L'\xC3\x89T\xC3\x89\nMIDDLETOWN CT\n"
    "T\xC3\x89L (860) 555-0100\n";

// The real program with the real lp, talking to this scheduler only.
SessionOptions programThroughScheduler(const OfficeFolder& office, const PrivateScheduler& cups) {
  SessionOptions options = office.sessionOptions();
  options.binDir.clear();
  for (auto& variable : cups.clientEnvironment()) options.environment.push_back(variable);
  return options;
}

// Both copies printed by the program in office, each as the spooler got it when a stand-in is
// first on PATH (it keeps the last job only).
::testing::AssertionResult printBothCopies(const OfficeFolder& office, SessionOptions options,
                                           std::vector<std::string>* sent = nullptr) {
  PtySession s(std::move(options));
  auto done = pastTitleScreen(s);
  if (done) done = printTitledQualificationCopy(s);
  if (done && sent) sent->push_back(office.readFile(office.recordFile("lp.input")));
  if (done) done = printClosingCostCopy(s);
  if (done && sent) sent->push_back(office.readFile(office.recordFile("lp.input")));
  if (!done) return done;
  s.send("h");
  if (s.waitForExit() != 0) return ::testing::AssertionFailure() << "no end after H";
  return ::testing::AssertionSuccess();
}

// The lines of a printed copy as they read back from a PDF of the README's queue: the left
// margin of 9 points is 1.25 columns of 7.2 points, one blank before every line.
std::vector<std::string> withLeftMargin(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    if (!line.empty()) line.insert(0, 1, ' ');
  }
  return lines;
}

// Accented office lines and names on paper: the spooler gets UTF-8, which a raw queue passes
// to its device unchanged and a PDF queue prints with every letter. The PDF, read back, holds
// each line of the copies as the program sent them (the bytes taken from the stand-in lp with
// the same keys), the rules of 80 characters whole on their lines, in a file named for the
// copy.
TEST(CupsPrinting, AccentedCopiesReachTheDeviceAsUtf8AndAPdfQueuePrintsThem) {
  PrivateScheduler cups;
  if (!cups.start()) GTEST_SKIP() << "No private CUPS scheduler: " << cups.problem();

  OfficeFolder office;
  office.writeFile("OFFICE.TXT", kAccentedOffice);
  std::vector<std::string> sent;
  ASSERT_TRUE(printBothCopies(office, office.sessionOptions(), &sent));
  ASSERT_EQ(sent.size(), 2u);
  ASSERT_NE(sent[0].find("CAF\xC3\x89 \xC3\x87"
                         "A REALTY\r\n"),
            std::string::npos)
      << sent[0];
  ASSERT_NE(sent[1].find("REQUESTED BY JOS\xC3\x89 \xC3\x91\xC3\x9C\xC3\x91"
                         "EZ ON 12/24/26"),
            std::string::npos)
      << sent[1];

  // Through the real lp and scheduler to the raw capture queue: the same bytes.
  ASSERT_TRUE(printBothCopies(office, programThroughScheduler(office, cups))) << cups.log();
  const std::optional<std::string> captured = cups.capturedAfter(2);
  ASSERT_TRUE(captured.has_value()) << "the jobs did not reach the device\n" << cups.log();
  EXPECT_EQ(*captured, sent[0] + sent[1]);

  if (!cups.addPdfQueue()) GTEST_SKIP() << "No PDF queue: " << cups.problem();
  ASSERT_TRUE(printBothCopies(office, programThroughScheduler(office, cups))) << cups.log();
  const auto printed = cups.pdfsAfter(2);
  ASSERT_TRUE(printed.has_value()) << "no PDF came\n" << cups.log();
  ASSERT_EQ(printed->size(), 2u);
  // cups-pdf names a file after its job's title, blanks made underscores.
  const char* const titles[] = {"pyrelkin_CONV_qualification", "pyrelkin_CONV_closing_costs"};
  for (std::size_t copy = 0; copy < 2; ++copy) {
    const PrivateScheduler::PrintedPdf& pdf = (*printed)[copy];
    EXPECT_EQ(pdf.name.rfind(titles[copy], 0), 0u) << pdf.name;
    // A font without a map back to its letters reads back as other characters, a margin too
    // wide for 80 columns as a rule broken in two.
    EXPECT_EQ(paperLines(pdf.text), withLeftMargin(paperLines(sent[copy]))) << pdf.text;
  }
}
}  // namespace
}  // namespace pyrelkin::e2e

#endif  // PYRELKIN_CONSOLE_DRIVER
