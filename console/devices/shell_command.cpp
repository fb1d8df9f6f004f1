#include "console/devices/shell_command.hpp"

#include <fcntl.h>
#include <signal.h>

#include <cerrno>
#include <cstring>

#include "console/devices/file_lookup.hpp"
#include "console/host/write_all.hpp"
#include "console/stop/error_places.hpp"
#include "console/stop/program_error.hpp"

namespace pyrelkin {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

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

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return upperCase(a) == upperCase(b);
}

// Gives the terminal back to the program however the command ends, so that a stop message
// that follows is shown on the program's own screen.
class HandedOverTerminal {
 public:
  explicit HandedOverTerminal(Console& console) : terminal_(console.terminal()) {
    console.refresh();
    terminal_.handOver();
  }
  ~HandedOverTerminal() { terminal_.takeBack(); }
  HandedOverTerminal(const HandedOverTerminal&) = delete;
  HandedOverTerminal& operator=(const HandedOverTerminal&) = delete;

  void waitForKey() { terminal_.waitKeyHandedOver(); }

 private:
  Terminal& terminal_;
};

// What a shell says about a command, on its own line. A report that cannot be written is
// lost, as the shell's would be.
void report(int descriptor, const std::string& line) { writeAll(descriptor, line + "\n"); }

// A descriptor opened on /dev/null, closed again when the command has ended.
class NullDevice {
 public:
  explicit NullDevice(int flags) : fd_(::open("/dev/null", flags | O_CLOEXEC)) {}
  ~NullDevice() {
    if (fd_ >= 0) ::close(fd_);
  }
  NullDevice(const NullDevice&) = delete;
  NullDevice& operator=(const NullDevice&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<ShellCommand> parseShellCommand(std::string_view commandLine) {
  std::size_t at = 0;
  while (at < commandLine.size() && isBlank(commandLine[at])) ++at;
  constexpr std::string_view kType = "TYPE";
  if (commandLine.size() - at <= kType.size() ||
      !sameIgnoringCase(commandLine.substr(at, kType.size()), kType) ||
      !isBlank(commandLine[at + kType.size()])) {
    return std::nullopt;
  }
  at += kType.size();
  while (at < commandLine.size() && isBlank(commandLine[at])) ++at;
  const std::size_t fileStart = at;
  while (at < commandLine.size() && !isBlank(commandLine[at]) && commandLine[at] != '|' &&
         commandLine[at] != '>') {
    ++at;
  }
  ShellCommand command;
  command.file = std::string(commandLine.substr(fileStart, at - fileStart));
  if (command.file.empty()) return std::nullopt;

  std::string redirection;
  for (char c : commandLine.substr(at)) {
    if (!isBlank(c)) redirection.push_back(upperCase(c));
  }
  if (redirection == "|MORE") {
    command.action = ShellCommand::Action::page;
  } else if (redirection == ">PRN") {
    command.action = ShellCommand::Action::print;
  } else {
    return std::nullopt;
  }
  return command;
}

std::vector<std::string> pagerCommand(const char* pagerVariable) {
  if (pagerVariable != nullptr) {
    std::vector<std::string> pager = words(pagerVariable);
    if (!pager.empty()) return pager;
  }
  return {"more", "-e"};
}

void runShellCommand(Console& console, std::string_view commandLine,
                     const ShellSurroundings& surroundings) {
  const std::optional<ShellCommand> command = parseShellCommand(commandLine);
  if (!command) throw ProgramError("Illegal function call", places::kShellCommandLine);
  ProcessStarter& starter =
      surroundings.starter != nullptr ? *surroundings.starter : systemProcessStarter();
  const int reportTo = surroundings.reportDescriptor;

  // The file as the command is given it: by its bare name in the working directory.
  const std::optional<std::string> file =
      surroundings.directory.empty() ? findOfficeFileName(command->file)
                                     : findOfficeFile(command->file, surroundings.directory);

  HandedOverTerminal terminal(console);
  // The shell's TYPE tells of a missing file itself, before any command runs: the pager
  // would say little about it and end well.
  if (!file) {
    report(reportTo, "File not found");
    terminal.waitForKey();
    return;
  }

  std::vector<std::string> argv;
  ChildStreams streams;
  NullDevice noInput(O_RDONLY);
  NullDevice noOutput(O_WRONLY);
  if (command->action == ShellCommand::Action::page) {
    argv = surroundings.pager.empty() ? pagerCommand(nullptr) : surroundings.pager;
    argv.push_back(*file);
  } else {
    // lp copies the file to the spooler; what it says when it cannot goes to the terminal,
    // as the shell's own complaint would.
    argv = {"lp", "-s", *file};
    if (noInput.fd() >= 0) streams.input = noInput.fd();
    if (noOutput.fd() >= 0) streams.output = noOutput.fd();
  }

  ChildEnd end;
  {
    const ChildStart started = starter.start(argv, streams, ChildRole::command);
    switch (started.error) {
      case 0:
        break;
      case ENOMEM:
      case EAGAIN:
        throw ProgramError("Out of memory", places::kShellStart);
      case ENOENT:
        report(reportTo, argv.front() + ": not found");
        terminal.waitForKey();
        return;
      case EACCES:
      case ENOEXEC:
      case ENOTDIR:
      case ELOOP:
      case ENAMETOOLONG:
        // Found, but not a program that can run: the shell would name the reason.
        report(reportTo, argv.front() + ": " + std::strerror(started.error));
        terminal.waitForKey();
        return;
      default:
        throw ProgramError("Illegal function call", places::kShellStart);
    }
    end = starter.wait(started.pid);
  }

  if (end.killed) {
    // Ctrl+C in the pager is how the user leaves it: nothing to report.
    if (end.code == SIGINT) return;
    report(reportTo, argv.front() + ": killed by signal " + std::to_string(end.code));
    terminal.waitForKey();
  } else if (end.code != 0) {
    report(reportTo, argv.front() + ": exit status " + std::to_string(end.code));
    terminal.waitForKey();
  }
}

}  // namespace pyrelkin
