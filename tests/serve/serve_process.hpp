#pragma once

// `pyrelkin serve` started for a test or a benchmark, with its standard error read back.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pyrelkin::serve_test {

// `pyrelkin serve --listen 127.0.0.1:0` in an office folder, its standard error read through a
// pipe. Killed at the end of the test if still running.
class ServeProcess {
 public:
  ServeProcess(const std::filesystem::path& program, const std::filesystem::path& office,
               const std::string& listen = "127.0.0.1:0") {
    std::vector<std::string> arguments = {program.string(), "serve",    "--office",
                                          office.string(),  "--listen", listen};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      // A test process that dies before its destructors run (a sanitizer's report ends it at
      // once) takes its server with it instead of leaving it listening.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(127);
      const int nothing = ::open("/dev/null", O_RDWR);
      ::dup2(nothing, STDIN_FILENO);
      ::dup2(nothing, STDOUT_FILENO);
      ::dup2(pipeEnds[1], STDERR_FILENO);
      if (nothing > STDERR_FILENO) ::close(nothing);
      ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
      ::execve(argv[0], argv.data(), environ);
      ::_exit(127);
    }
    ::close(pipeEnds[1]);
    errors_ = pipeEnds[0];
    const std::string line = readLine();
    const std::string said = "pyrelkin serve: serving http://127.0.0.1:";
    if (line.rfind(said, 0) == 0)
      port_ = static_cast<unsigned short>(std::stoi(line.substr(said.size())));
    readyLine_ = line;
  }
  ~ServeProcess() {
    if (!status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(errors_);
  }
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  unsigned short port() const { return port_; }
  const std::string& readyLine() const { return readyLine_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  void signal(int number) const { ::kill(pid_, number); }

  // The next line of standard error, without its line feed; empty after 10 s or at its end.
  std::string readLine() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      const std::size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd readable{errors_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) return "";
      char bytes[4096];
      const ssize_t n = ::read(errors_, bytes, sizeof bytes);
      if (n <= 0) return "";
      pending_.append(bytes, static_cast<std::size_t>(n));
    }
  }

  // The exit status once it has ended (128 + n for signal n), waiting at most 10 s.
  std::optional<int> exitStatus() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!status_ && std::chrono::steady_clock::now() < deadline) {
      int raw = 0;
      if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return status_;
  }

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int errors_ = -1;
  unsigned short port_ = 0;
  std::string readyLine_;
  std::string pending_;
  std::optional<int> status_;
};

}  // namespace pyrelkin::serve_test
