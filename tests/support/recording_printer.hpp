#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/devices/printer.hpp"
#include "console/devices/report_channel.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace pyrelkin::test_support {

// A printer that keeps every byte it is sent and counts how it was opened, written, closed and
// abandoned. With failOpen set, open throws the device error a printer that is off gives.
class RecordingPrinter : public PrinterPort {
 public:
  void open() override;
  // Keeps the title (empty for an untitled job), then opens as open() does.
  void openTitled(std::string_view title) override;
  void write(std::string_view bytes) override;
  void close() override { ++closes; }
  void abandon() noexcept override { ++abandons; }

  const std::string& bytes() const { return bytes_; }

  bool failOpen = false;
  int opens = 0;
  int writes = 0;
  int closes = 0;
  int abandons = 0;
  std::vector<std::string> titles;  // one for each titled or untitled open, in order

 private:
  std::string bytes_;
};

// A scripted console with a report channel to the screen and to a recording printer.
struct ConsoleWithPrinter {
  ScriptedConsole screen;
  RecordingPrinter printer;
  ReportChannel channel{screen.console, printer};
};

}  // namespace pyrelkin::test_support
