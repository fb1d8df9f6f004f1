#include "console/devices/spooler_job.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "console/outside_text.hpp"

namespace pyrelkin {
namespace {

// While the spooler reads a file of ours, how far it has come is looked at this often.
constexpr std::chrono::milliseconds kProgressLook = std::chrono::seconds(1);

// The longest message line shown: one row of the screen.
constexpr std::size_t kMessageWidth = 79;
// What is kept of the spooler's words to find that line in.
constexpr std::size_t kKeptMessageBytes = 512;

void closeDescriptor(int& fd) noexcept {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

bool TerminalKeyWatch::interruptTyped() {
  constexpr char kCtrlC = 3;
  std::vector<Key> typed;
  bool interrupt = false;
  for (Key key = terminal_.pollKey(); !key.empty(); key = terminal_.pollKey()) {
    if (key.size() == 1 && key[0] == kCtrlC) {
      interrupt = true;
    } else {
      typed.push_back(std::move(key));
    }
  }
  terminal_.putBackKeys(typed);
  return interrupt;
}

SpoolerJob::SpoolerJob(ProcessStarter& starter, KeyWatch* keys,
                       std::chrono::milliseconds quietLimit)
    : starter_(starter), keys_(keys), quietLimit_(quietLimit) {}

SpoolerJob::~SpoolerJob() {
  cancel();
  closeDescriptor(messages_);
}

int SpoolerJob::start(const std::vector<std::string>& argv, int input) {
  cancel();
  closeDescriptor(messages_);
  firstMessageLine_.clear();
  messageStart_.clear();
  messagesEnded_ = false;
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return errno;
  // What the spooler says comes through a pipe that every wait for the job also reads.
  int messages[2] = {-1, -1};
  if (::pipe2(messages, O_CLOEXEC) == 0) {
    messages_ = messages[0];
    ::fcntl(messages_, F_SETFL, ::fcntl(messages_, F_GETFL) | O_NONBLOCK);
  }
  const ChildStart started = starter_.start(
      argv, {input, nowhere, messages[1] >= 0 ? messages[1] : nowhere}, ChildRole::spoolerJob);
  ::close(nowhere);
  if (messages[1] >= 0) ::close(messages[1]);
  if (started.error != 0) {
    closeDescriptor(messages_);
    return started.error;
  }
  pid_ = started.pid;
  endNotice_ = starter_.endNotice(pid_);
  lastActivity_ = std::chrono::steady_clock::now();
  lastTaken_ = -1;
  return 0;
}

void SpoolerJob::tookInput() { lastActivity_ = std::chrono::steady_clock::now(); }

SpoolerWait SpoolerJob::waitForRoom(int descriptor) { return waitFor(descriptor, {}); }

SpoolerWait SpoolerJob::waitForEnd(const std::function<long long()>& inputTaken) {
  // Without a notice of the end, the end of its error stream tells it, or else only the
  // blocking reap can.
  if (endNotice_ < 0 && messages_ < 0) return SpoolerWait::ready;
  return waitFor(-1, inputTaken);
}

void SpoolerJob::takeInMessages() noexcept {
  if (messages_ < 0 || messagesEnded_) return;
  char block[4096];
  for (;;) {
    const ssize_t got = ::read(messages_, block, sizeof block);
    if (got > 0) {
      const std::size_t room =
          kKeptMessageBytes - std::min(kKeptMessageBytes, messageStart_.size());
      try {
        messageStart_.append(block, std::min(room, static_cast<std::size_t>(got)));
      } catch (...) {
        // No memory for the words: the error is shown without them.
      }
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) messagesEnded_ = true;
    return;  // all read for now (EAGAIN), or the end
  }
}

SpoolerWait SpoolerJob::waitFor(int descriptor, const std::function<long long()>& inputTaken) {
  using Clock = std::chrono::steady_clock;
  for (;;) {
    if (keys_ != nullptr && keys_->interruptTyped()) return SpoolerWait::interrupted;
    const Clock::time_point now = Clock::now();
    if (inputTaken) {
      const long long taken = inputTaken();
      if (taken != lastTaken_) {
        lastTaken_ = taken;
        lastActivity_ = now;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(lastActivity_ + quietLimit_ - now);
    if (left.count() <= 0) return SpoolerWait::timedOut;

    takeInMessages();
    if (endNotice_ < 0 && descriptor < 0 && messagesEnded_) return SpoolerWait::ready;

    std::vector<pollfd> waits;
    if (descriptor >= 0) waits.push_back({descriptor, POLLOUT, 0});
    if (endNotice_ >= 0) waits.push_back({endNotice_, POLLIN, 0});
    if (!messagesEnded_ && messages_ >= 0) waits.push_back({messages_, POLLIN, 0});
    if (keys_ != nullptr) {
      for (int fd : keys_->descriptors()) waits.push_back({fd, POLLIN, 0});
    }
    const auto sleep = inputTaken ? std::min(left, kProgressLook) : left;
    // One more millisecond, so that the limit has passed when the wait ends for it.
    const int ready = ::poll(waits.data(), waits.size(), static_cast<int>(sleep.count()) + 1);
    if (ready < 0 && errno != EINTR) return SpoolerWait::ready;  // the write or reap will tell
    if (ready <= 0) continue;
    std::size_t at = 0;
    if (descriptor >= 0 && waits[at++].revents != 0) return SpoolerWait::ready;
    if (endNotice_ >= 0 && waits[at++].revents != 0) return SpoolerWait::ready;
    // Words of the spooler, a key or a resize: taken in at the top.
  }
}

ChildEnd SpoolerJob::finish() {
  if (pid_ < 0) return {};
  const ChildEnd end = starter_.wait(pid_);
  pid_ = -1;
  closeNotices();
  return end;
}

void SpoolerJob::cancel() noexcept {
  if (pid_ < 0) return;
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  starter_.wait(pid_);
  pid_ = -1;
  closeNotices();
}

void SpoolerJob::closeNotices() noexcept {
  closeDescriptor(endNotice_);
  // What the spooler said up to its end is taken in; no descriptor stays open after a job.
  if (messages_ < 0) return;
  takeInMessages();
  try {
    firstMessageLine_ = firstScreenLineFrom(messageStart_, kMessageWidth);
  } catch (...) {
    // No memory for the words: the error is shown without them.
  }
  closeDescriptor(messages_);
}

}  // namespace pyrelkin
