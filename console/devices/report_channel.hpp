#pragma once

#include <string>
#include <string_view>

#include "console/screen/console.hpp"
#include "console/devices/printer.hpp"

namespace pyrelkin {

// Output channel 5: a report is written to it once, and whoever opens it decides whether the
// lines go to the screen ("SCRN:") or to the printer ("LPT1:"). On the screen everything is
// written exactly as the console writes it. On the printer the channel counts its own column
// on a line of 80 characters and breaks eagerly: the moment a character fills the 80th
// column, it sends a carriage return and a line feed itself. So an 80-character line and its
// line end print as the line and one empty line; that is how the printed reports look.
class ReportChannel {
 public:
  static constexpr int kPrinterWidth = 80;

  ReportChannel(Console& console, PrinterPort& printer) : console_(console), printer_(printer) {}
  ReportChannel(const ReportChannel&) = delete;
  ReportChannel& operator=(const ReportChannel&) = delete;

  // Opening an open channel throws "File already open".
  void openScreen();
  void openPrinter();
  bool isOpen() const { return device_ != Device::closed; }

  // A text item with the fit test: a text that does not fit in the rest of the line, with the
  // line not empty, starts a new line.
  void writeText(std::string_view text);
  void writeLine(std::string_view text = {});
  // The text of formatPicture, character by character, without the fit test.
  void writePicture(std::string_view picture, float value);
  // A number in the plain form and its trailing blank, as one text item.
  void writeNumber(float value);
  void tabTo(int n);
  void spaces(int n);

  // Closing a closed channel does nothing. Closing the printer ends the print job, which may
  // throw the device's error.
  void close();
  // Closes the channel on the way out of the program, never throwing.
  void closeForStop() noexcept;

 private:
  enum class Device { closed, screen, printer };

  // Printer output: the bytes of one item are gathered, then sent in one write.
  void printCharacters(std::string_view text);
  void printLineEnd();
  void sendPending();

  Console& console_;
  PrinterPort& printer_;
  Device device_ = Device::closed;
  int printerColumn_ = 0;  // characters on the current printed line, 0 to 79
  std::string pending_;
};

}  // namespace pyrelkin
