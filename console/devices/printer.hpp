#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/devices/child_process.hpp"
#include "console/devices/spooler_job.hpp"
#include "console/stop/program_error.hpp"

namespace pyrelkin {

// The printer device behind the report channel: a raw byte stream, opened for one report and
// closed at its end. open, write and close throw ProgramError with the device's message
// ("Device unavailable", "Device timeout", "Device I/O error").
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;

  virtual void open() = 0;
  // Opens the device for a report that the spooler lists under title, as its queue shows it
  // (and a PDF queue names its file). A device without a queue of jobs opens as open() does.
  virtual void openTitled(std::string_view title) {
    static_cast<void>(title);
    open();
  }
  // Sends the bytes unchanged.
  virtual void write(std::string_view bytes) = 0;
  // Ends the job; what was written is printed.
  virtual void close() = 0;
  // Ends the job, whatever state it is in, without reporting anything: for the stop of the
  // program, which must not fail on its way out.
  virtual void abandon() noexcept = 0;
};

// The system print spooler: `lp -s`, found on PATH, is started for each report (with `-t TITLE`
// for a titled one) and fed the bytes as they are written; closing ends its input and waits for
// it. What lp says goes with
// the error it causes, never over the program's screen. While the program waits for the
// spooler (it does not take the report's bytes, or does not end), Ctrl+C cancels the job and
// breaks off as Ctrl+C in an entry line does; a spooler quiet for the whole limit is given up
// as a printer that does not answer ("Device timeout"). Either way nothing is queued.
class SpoolerPrinter : public PrinterPort {
 public:
  // The command to run in place of `lp -s`, the starter to run it with, the keys watched while
  // waiting for it (none when null) and the time limit.
  explicit SpoolerPrinter(std::vector<std::string> command = {"lp", "-s"},
                          ProcessStarter& starter = systemProcessStarter(),
                          KeyWatch* keys = nullptr,
                          std::chrono::milliseconds quietLimit = kSpoolerQuietLimit);
  ~SpoolerPrinter() override;
  SpoolerPrinter(const SpoolerPrinter&) = delete;
  SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

  void open() override { openTitled({}); }
  void openTitled(std::string_view title) override;
  void write(std::string_view bytes) override;
  void close() override;
  void abandon() noexcept override;

 private:
  // Ends the spooler's input and waits for the job to end; Ctrl+C and the time limit as above.
  ChildEnd endJob(ErrorPlace place);
  // Gives the job up (killed, nothing queued) and raises what the wait came to.
  [[noreturn]] void giveUp(SpoolerWait wait, ErrorPlace place);

  std::vector<std::string> command_;
  SpoolerJob job_;
  int input_ = -1;  // our end of the pipe to the spooler's standard input
};

// The message for a spooler job that has ended: empty when it went well. A spooler that could
// not run its program at all (exit status 126 or 127) is an unavailable device, one that
// refused the job (any other non-zero status) a printer that is not ready, and one that was
// killed, or that ended well although it did not read everything, a failed write.
std::string spoolerVerdict(ChildEnd end, bool writeFailed);

}  // namespace pyrelkin
