#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/devices/child_process.hpp"

namespace pyrelkin {

// The printer device behind the report channel: a raw byte stream, opened for one report and
// closed at its end. open, write and close throw ProgramError with the device's message
// ("Device unavailable", "Device timeout", "Device I/O error").
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;

  virtual void open() = 0;
  // Sends the bytes unchanged.
  virtual void write(std::string_view bytes) = 0;
  // Ends the job; what was written is printed.
  virtual void close() = 0;
  // Ends the job, whatever state it is in, without reporting anything: for the stop of the
  // program, which must not fail on its way out.
  virtual void abandon() noexcept = 0;
};

// The system print spooler: `lp -s`, found on PATH, is started for each report and fed the
// bytes as they are written; closing ends its input and waits for it. What lp says on its
// error stream is kept, never shown over the program's screen.
class SpoolerPrinter : public PrinterPort {
 public:
  SpoolerPrinter();
  // The command to run in place of `lp -s`, and the starter to run it with.
  explicit SpoolerPrinter(std::vector<std::string> command,
                          ProcessStarter& starter = systemProcessStarter());
  // Kills a job still open: the program is being torn away from it.
  ~SpoolerPrinter() override;
  SpoolerPrinter(const SpoolerPrinter&) = delete;
  SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

  void open() override;
  void write(std::string_view bytes) override;
  void close() override;
  void abandon() noexcept override;

  // What the spooler wrote to its error stream during the last job that has ended.
  const std::string& spoolerMessages() const { return spoolerMessages_; }

 private:
  // Ends the spooler's input, reaps it and keeps its messages; returns how it ended.
  ChildEnd endJob() noexcept;

  std::vector<std::string> command_;
  ProcessStarter& starter_;
  pid_t pid_ = -1;
  int input_ = -1;     // our end of the pipe to the spooler's standard input
  int messages_ = -1;  // the spooler's standard error, a file in memory
  std::string spoolerMessages_;
};

// The message for a spooler job that has ended: empty when it went well. A spooler that could
// not run its program at all (exit status 126 or 127) is an unavailable device, one that
// refused the job (any other non-zero status) a printer that is not ready, and one that was
// killed, or that ended well although it did not read everything, a failed write.
std::string spoolerVerdict(ChildEnd end, bool writeFailed);

}  // namespace pyrelkin
