#include "console/devices/shell_command.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "console/devices/file_lookup.hpp"
#include "console/host/write_all.hpp"
#include "console/outside_text.hpp"
#include "console/stop/error_places.hpp"
#include "console/stop/program_error.hpp"

namespace pyrelkin {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// How many characters of the pager's name a failure notice shows.
constexpr std::size_t kShownPagerNameLength = 256;

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> result;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isBlank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !isBlank(text[at])) ++at;
    if (at > start) result.emplace_back(text.substr(start, at - start));
  }
  return result;
}

// The office file a command works on, opened: closed again when the command has ended.
class OpenedFile {
 public:
  OpenedFile(const std::string& name, const std::string& directory) {
    const std::optional<std::string> path =
        directory.empty() ? findOfficeFileName(name) : findOfficeFile(name, directory);
    if (path) fd_ = openRegularFile(*path);
  }
  ~OpenedFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  int fd() const { return fd_; }
  // How far a reader of the descriptor has come: the file position it shares with us.
  long long position() const { return static_cast<long long>(::lseek(fd_, 0, SEEK_CUR)); }

 private:
  int fd_ = -1;
};

// What a shell says of a command that could not start: nothing when it started.
std::string startFailure(const std::string& program, int error) {
  switch (error) {
    case 0:
      return {};
    case ENOMEM:
    case EAGAIN:
      throw ProgramError("Out of memory", places::kShellStart);
    case ENOENT:
      return program + ": not found";
    case EACCES:
    case ENOEXEC:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      // Found, but not a program that can run: the shell would name the reason.
      return program + ": " + std::strerror(error);
    default:
      throw ProgramError("Illegal function call", places::kShellStart);
  }
}

// What a shell says of a command that ended badly: nothing when it went well.
std::string endFailure(const std::string& program, ChildEnd end) {
  if (end.killed) return program + ": killed by signal " + std::to_string(end.code);
  if (end.code != 0) return program + ": exit status " + std::to_string(end.code);
  return {};
}

// Gives the terminal back to the program however the pager ends, so that a stop message that
// follows is shown on the program's own screen.
class HandedOverTerminal {
 public:
  explicit HandedOverTerminal(Console& console) : terminal_(console.terminal()) {
    console.refresh();
    terminal_.handOver();
  }
  ~HandedOverTerminal() { terminal_.takeBack(); }
  HandedOverTerminal(const HandedOverTerminal&) = delete;
  HandedOverTerminal& operator=(const HandedOverTerminal&) = delete;

  // The report on its own line, the notice, and the wait for Enter. A report that cannot be
  // written is lost, as the shell's would be.
  void reportAndWait(int descriptor, const std::string& report) {
    std::string text = report;
    text += '\n';
    text += kPressReturnToContinue;
    text += '\n';
    writeAll(descriptor, text);
    terminal_.waitEnterHandedOver();
  }

 private:
  Terminal& terminal_;
};

void page(Console& console, const ShellCommand& command, const ShellSurroundings& surroundings,
          ProcessStarter& starter) {
  const OpenedFile file(command.file, surroundings.directory);
  HandedOverTerminal terminal(console);
  const int reportTo = surroundings.reportDescriptor;
  // The shell's TYPE tells of a missing file itself, before any command runs.
  if (file.fd() < 0) {
    terminal.reportAndWait(reportTo, "File not found");
    return;
  }
  std::vector<std::string> argv =
      surroundings.pager.empty() ? pagerCommand(nullptr) : surroundings.pager;
  argv.emplace_back(kHandedOverFileName);
  ChildStreams streams;
  streams.file = file.fd();
  const ChildStart started = starter.start(argv, streams, ChildRole::command);
  // The pager's name comes from the environment: the notice shows it through the filter of
  // outside text, so that a PAGER holding escape sequences cannot act on the terminal.
  const std::string pagerName =
      utf8TextFrom(argv.front(), kShownPagerNameLength, ControlCharacters::marked);
  if (const std::string failure = startFailure(pagerName, started.error); !failure.empty()) {
    terminal.reportAndWait(reportTo, failure);
    return;
  }
  const ChildEnd end = starter.wait(started.pid);
  // Ctrl+C in the pager is how the user leaves it: nothing to report.
  if (end.killed && end.code == SIGINT) return;
  if (const std::string failure = endFailure(pagerName, end); !failure.empty()) {
    terminal.reportAndWait(reportTo, failure);
  }
}

// Sends the file to the spooler; what went wrong, as a shell would say it (empty: printed).
std::string sendToSpooler(const OpenedFile& file, const std::string& title,
                          const ShellSurroundings& surroundings, ProcessStarter& starter) {
  if (file.fd() < 0) return "File not found";
  SpoolerJob job(starter, surroundings.keys, surroundings.spoolerLimit);
  const std::vector<std::string> argv{"lp", "-s", "-t", title};
  if (const std::string failure = startFailure(argv.front(), job.start(argv, file.fd()));
      !failure.empty()) {
    return failure;
  }
  switch (job.waitForEnd([&file] { return file.position(); })) {
    case SpoolerWait::interrupted:
      job.cancel();
      return "lp: cancelled";
    case SpoolerWait::timedOut:
      job.cancel();
      return "lp: timed out";
    case SpoolerWait::ready:
      break;
  }
  const ChildEnd end = job.finish();
  std::string failure = endFailure(argv.front(), end);
  const std::string words = job.firstMessageLine();
  if (!failure.empty() && !words.empty()) failure = words;
  return failure;
}

void print(Console& console, const ShellCommand& command, const ShellSurroundings& surroundings,
           ProcessStarter& starter) {
  const OpenedFile file(command.file, surroundings.directory);
  console.refresh();
  // Keys typed while the file prints stay typed ahead, unechoed, and are answered after it.
  const std::string failure = sendToSpooler(file, command.file, surroundings, starter);
  if (failure.empty()) return;
  console.printLine();
  console.printLine(failure);
  console.printLine();
  console.printLine(kPressReturnToContinue);
  console.waitForEnter();
}

}  // namespace

std::vector<std::string> pagerCommand(const char* pagerVariable) {
  if (pagerVariable != nullptr) {
    std::vector<std::string> pager = words(pagerVariable);
    if (!pager.empty()) return pager;
  }
  return {"more"};
}

void runShellCommand(Console& console, const ShellCommand& command,
                     const ShellSurroundings& surroundings) {
  ProcessStarter& starter =
      surroundings.starter != nullptr ? *surroundings.starter : systemProcessStarter();
  if (command.action == ShellCommand::Action::page) {
    page(console, command, surroundings, starter);
  } else {
    print(console, command, surroundings, starter);
  }
}

}  // namespace pyrelkin
