#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "console/devices/child_process.hpp"
#include "console/terminal/terminal.hpp"

namespace pyrelkin {

// How long the spooler may go without finishing and without taking any more of its input
// before the job is given up, as a printer that does not answer is.
inline constexpr std::chrono::milliseconds kSpoolerQuietLimit = std::chrono::seconds(30);

// The keys typed while the program waits for the spooler with its own screen shown.
class KeyWatch {
 public:
  virtual ~KeyWatch() = default;
  // The descriptors that become readable when a key (or a resize) comes in.
  virtual std::vector<int> descriptors() = 0;
  // Looks at every key typed so far: true when Ctrl+C was among them. Ctrl+C is taken; every
  // other key stays typed ahead, in its order, for what follows the print.
  virtual bool interruptTyped() = 0;
};

// The keys of the program's terminal: Ctrl+C is the key that breaks off.
class TerminalKeyWatch : public KeyWatch {
 public:
  explicit TerminalKeyWatch(Terminal& terminal) : terminal_(terminal) {}
  std::vector<int> descriptors() override { return terminal_.inputDescriptors(); }
  bool interruptTyped() override;

 private:
  Terminal& terminal_;
};

// How a wait for the spooler came out: what was waited for came (room for more input, the end
// of the job), Ctrl+C was typed, or the spooler was quiet for the whole limit.
enum class SpoolerWait { ready, interrupted, timedOut };

// One job of the system's print spooler: the spooler runs in the background with its input
// from a descriptor of ours (a pipe the report is written into, or the file to print), its
// output thrown away and the start of what it says kept (a first line's worth; the rest is
// read and dropped, so that a spooler that says a great deal neither fills the memory nor
// blocks). The program waits for it with the keyboard and the clock watched, never without a
// time limit.
class SpoolerJob {
 public:
  SpoolerJob(ProcessStarter& starter, KeyWatch* keys, std::chrono::milliseconds quietLimit);
  // A job still running is killed before its input ends: it never prints a part for a whole.
  ~SpoolerJob();
  SpoolerJob(const SpoolerJob&) = delete;
  SpoolerJob& operator=(const SpoolerJob&) = delete;

  // Starts argv with input as its standard input: 0, or the errno value that kept it from
  // starting (ENOENT: not on PATH).
  int start(const std::vector<std::string>& argv, int input);
  bool running() const { return pid_ >= 0; }

  // The spooler has taken some of its input: the quiet time starts again.
  void tookInput();
  // Waits until descriptor (the writing end of the spooler's input) takes more, or the job
  // ends (the write that follows tells how).
  SpoolerWait waitForRoom(int descriptor);
  // Waits until the job ends. inputTaken, when given, tells how much of its input the spooler
  // has read so far; while that grows, the spooler is not quiet.
  SpoolerWait waitForEnd(const std::function<long long()>& inputTaken = {});
  // Reaps the job once it has ended: how it ended.
  ChildEnd finish();
  // Kills the job and everything it started, and reaps it: nothing is queued.
  void cancel() noexcept;

  // The first line the spooler wrote to its error stream during the job that has ended, as
  // the screen may show it.
  const std::string& firstMessageLine() const { return firstMessageLine_; }

 private:
  SpoolerWait waitFor(int descriptor, const std::function<long long()>& inputTaken);
  void takeInMessages() noexcept;
  void closeNotices() noexcept;

  ProcessStarter& starter_;
  KeyWatch* keys_;
  std::chrono::milliseconds quietLimit_;
  pid_t pid_ = -1;
  int endNotice_ = -1;
  int messages_ = -1;           // the reading end of the spooler's standard error, not blocking
  bool messagesEnded_ = false;  // every writer has closed it: the job has ended
  std::string messageStart_;    // the first bytes it said
  std::chrono::steady_clock::time_point lastActivity_;
  long long lastTaken_ = -1;
  std::string firstMessageLine_;
};

}  // namespace pyrelkin
