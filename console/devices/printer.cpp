#include "console/devices/printer.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "console/stop/error_places.hpp"
#include "console/stop/program_error.hpp"

namespace pyrelkin {
namespace {

constexpr const char* kDeviceUnavailable = "Device unavailable";
constexpr const char* kDeviceTimeout = "Device timeout";
constexpr const char* kDeviceIoError = "Device I/O error";

void closeDescriptor(int& fd) noexcept {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Writes what the spooler's input takes at once, with SIGPIPE held back for the time of the
// write: a spooler that has stopped reading must show as EPIPE, even where the program has not
// set SIGPIPE aside. The count written, or -1 with errno set.
ssize_t writeHoldingBrokenPipe(int fd, std::string_view bytes) noexcept {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t previousMask;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
  sigset_t pending;
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

  ssize_t written = -1;
  do {
    written = ::write(fd, bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  const int error = written < 0 ? errno : 0;

  if (error == EPIPE && !alreadyPending) {
    // Take away the SIGPIPE that this write raised, so that unblocking does not deliver it.
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  errno = error;
  return written;
}

}  // namespace

std::string spoolerVerdict(ChildEnd end, bool writeFailed) {
  if (end.killed) return kDeviceIoError;
  if (end.code == 126 || end.code == 127) return kDeviceUnavailable;
  if (end.code != 0) return kDeviceTimeout;
  if (writeFailed) return kDeviceIoError;
  return {};
}

SpoolerPrinter::SpoolerPrinter(std::vector<std::string> command, ProcessStarter& starter,
                               KeyWatch* keys, std::chrono::milliseconds quietLimit)
    : command_(std::move(command)), job_(starter, keys, quietLimit) {}

SpoolerPrinter::~SpoolerPrinter() {
  // A job neither closed nor abandoned is one the program was torn away from (its terminal went
  // away): the job kills the spooler before its input ends, so that it never prints half a
  // report.
  job_.cancel();
  closeDescriptor(input_);
}

void SpoolerPrinter::openTitled(std::string_view title) {
  abandon();
  std::vector<std::string> argv = command_;
  if (!title.empty()) {
    argv.emplace_back("-t");
    argv.emplace_back(title);
  }
  int pipeEnds[2] = {-1, -1};
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
    throw ProgramError(kDeviceUnavailable, places::kPrinterStart);
  int readEnd = pipeEnds[0];
  input_ = pipeEnds[1];
  // Our end never blocks: a spooler that takes nothing is waited for with the time limit.
  ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
  const int error = job_.start(argv, readEnd);
  closeDescriptor(readEnd);
  if (error != 0) {
    closeDescriptor(input_);
    throw ProgramError(kDeviceUnavailable, places::kPrinterStart);
  }
}

void SpoolerPrinter::write(std::string_view bytes) {
  if (!job_.running()) throw ProgramError(kDeviceIoError, places::kPrinterWrite);
  while (!bytes.empty()) {
    const ssize_t written = writeHoldingBrokenPipe(input_, bytes);
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      job_.tookInput();
      continue;
    }
    if (written < 0 && errno == EAGAIN) {
      const SpoolerWait wait = job_.waitForRoom(input_);
      if (wait != SpoolerWait::ready) giveUp(wait, places::kPrinterWrite);
      continue;
    }
    // The write failed: lp's exit status tells a refused job (lp exits without reading) from a
    // spooler that broke off.
    const ChildEnd end = endJob(places::kPrinterWrite);
    const std::string verdict = spoolerVerdict(end, true);
    const bool fromStatus = spoolerVerdict(end, false) == verdict;
    throw ProgramError(verdict, fromStatus ? places::kPrinterJob : places::kPrinterWrite,
                       job_.firstMessageLine());
  }
}

void SpoolerPrinter::close() {
  if (!job_.running()) return;
  const ChildEnd end = endJob(places::kPrinterJob);
  const std::string verdict = spoolerVerdict(end, false);
  if (!verdict.empty()) throw ProgramError(verdict, places::kPrinterJob, job_.firstMessageLine());
}

void SpoolerPrinter::abandon() noexcept {
  // The program is ending: what was written is let go to the spooler, but not waited for
  // longer than the limit.
  closeDescriptor(input_);
  if (!job_.running()) return;
  if (job_.waitForEnd() == SpoolerWait::ready) {
    job_.finish();
  } else {
    job_.cancel();
  }
}

ChildEnd SpoolerPrinter::endJob(ErrorPlace place) {
  closeDescriptor(input_);
  const SpoolerWait wait = job_.waitForEnd();
  if (wait != SpoolerWait::ready) giveUp(wait, place);
  return job_.finish();
}

void SpoolerPrinter::giveUp(SpoolerWait wait, ErrorPlace place) {
  job_.cancel();
  closeDescriptor(input_);
  if (wait == SpoolerWait::interrupted) throw BreakRequested{};
  throw ProgramError(kDeviceTimeout, place, job_.firstMessageLine());
}

}  // namespace pyrelkin
