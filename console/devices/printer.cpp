#include "console/devices/printer.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "console/host/write_all.hpp"
#include "console/stop/error_places.hpp"
#include "console/stop/program_error.hpp"

namespace pyrelkin {
namespace {

constexpr const char* kDeviceUnavailable = "Device unavailable";
constexpr const char* kDeviceTimeout = "Device timeout";
constexpr const char* kDeviceIoError = "Device I/O error";

// The most of the spooler's messages that is kept.
constexpr std::size_t kMessagesKept = 4096;

void closeDescriptor(int& fd) noexcept {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Writes all the bytes, with SIGPIPE held back for the time of the write: a spooler that has
// stopped reading must show as EPIPE, even where the program has not set SIGPIPE aside.
// Returns 0 or the errno value of the failed write.
int writeHoldingBrokenPipe(int fd, std::string_view bytes) noexcept {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t previousMask;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
  sigset_t pending;
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

  const int error = writeAll(fd, bytes);

  if (error == EPIPE && !alreadyPending) {
    // Take away the SIGPIPE that this write raised, so that unblocking does not deliver it.
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  return error;
}

}  // namespace

std::string spoolerVerdict(ChildEnd end, bool writeFailed) {
  if (end.killed) return kDeviceIoError;
  if (end.code == 126 || end.code == 127) return kDeviceUnavailable;
  if (end.code != 0) return kDeviceTimeout;
  if (writeFailed) return kDeviceIoError;
  return {};
}

SpoolerPrinter::SpoolerPrinter() : SpoolerPrinter({"lp", "-s"}) {}

SpoolerPrinter::SpoolerPrinter(std::vector<std::string> command, ProcessStarter& starter)
    : command_(std::move(command)), starter_(starter) {}

SpoolerPrinter::~SpoolerPrinter() {
  // A job neither closed nor abandoned is one the program was torn away from (its terminal went
  // away): the spooler is killed before its input ends, so that it never prints half a report.
  if (pid_ >= 0) {
    ::kill(pid_, SIGKILL);
    endJob();
  }
}

void SpoolerPrinter::open() {
  abandon();
  spoolerMessages_.clear();

  int pipeEnds[2] = {-1, -1};
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
    throw ProgramError(kDeviceUnavailable, places::kPrinterStart);
  int readEnd = pipeEnds[0];
  input_ = pipeEnds[1];
  int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  // lp's messages go to a file in memory, read back when the job has ended; a pipe would
  // need reading while the report is being written.
  messages_ = ::memfd_create("lp-messages", MFD_CLOEXEC);

  ChildStart started{-1, EBADF};
  if (nowhere >= 0) {
    started = starter_.start(command_, {readEnd, nowhere, messages_ >= 0 ? messages_ : nowhere},
                             ChildRole::spoolerJob);
  }
  closeDescriptor(readEnd);
  closeDescriptor(nowhere);
  if (started.error != 0) {
    closeDescriptor(input_);
    closeDescriptor(messages_);
    throw ProgramError(kDeviceUnavailable, places::kPrinterStart);
  }
  pid_ = started.pid;
}

void SpoolerPrinter::write(std::string_view bytes) {
  if (pid_ < 0) throw ProgramError(kDeviceIoError, places::kPrinterWrite);
  if (writeHoldingBrokenPipe(input_, bytes) == 0) return;
  // The write failed: lp's exit status tells a refused job (lp exits without reading) from a
  // spooler that broke off.
  const ChildEnd end = endJob();
  const std::string verdict = spoolerVerdict(end, true);
  const bool fromStatus = spoolerVerdict(end, false) == verdict;
  throw ProgramError(verdict, fromStatus ? places::kPrinterJob : places::kPrinterWrite);
}

void SpoolerPrinter::close() {
  if (pid_ < 0) return;
  const ChildEnd end = endJob();
  const std::string verdict = spoolerVerdict(end, false);
  if (!verdict.empty()) throw ProgramError(verdict, places::kPrinterJob);
}

void SpoolerPrinter::abandon() noexcept {
  if (pid_ >= 0) endJob();
}

ChildEnd SpoolerPrinter::endJob() noexcept {
  closeDescriptor(input_);
  const ChildEnd end = starter_.wait(pid_);
  pid_ = -1;
  if (messages_ >= 0) {
    try {
      char buffer[512];
      ::lseek(messages_, 0, SEEK_SET);
      for (;;) {
        const ssize_t got = ::read(messages_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || spoolerMessages_.size() >= kMessagesKept) break;
        spoolerMessages_.append(buffer, static_cast<std::size_t>(got));
      }
    } catch (...) {
      // Out of memory for the messages: they are only kept for the curious.
    }
    closeDescriptor(messages_);
  }
  return end;
}

}  // namespace pyrelkin
