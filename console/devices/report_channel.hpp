#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/devices/printer.hpp"
#include "console/screen/console.hpp"

namespace pyrelkin {

// Where an open report channel sends what is written to it: one implementation for each
// device. Each call is one item of the report.
class ReportSink {
 public:
  virtual ~ReportSink() = default;

  // A text item with the fit test: a text that does not fit in the rest of the line, with the
  // line not empty, starts a new line.
  virtual void text(std::string_view text) = 0;
  // The same, then the line end.
  virtual void line(std::string_view text) = 0;
  // The text of formatPicture, character by character, without the fit test.
  virtual void picture(std::string_view picture, float value) = 0;
  virtual void tabTo(int n) = 0;
  virtual void spaces(int n) = 0;
  // Ends the output; close may throw the device's error, abandon never throws.
  virtual void close() = 0;
  virtual void abandon() noexcept = 0;
};

// The screen: everything is written exactly as the console writes it.
class ScreenSink final : public ReportSink {
 public:
  explicit ScreenSink(Console& console) : console_(console) {}

  void text(std::string_view text) override { console_.printText(text); }
  void line(std::string_view text) override { console_.printLine(text); }
  void picture(std::string_view picture, float value) override {
    console_.printPicture(picture, value);
  }
  void tabTo(int n) override { console_.tabTo(n); }
  void spaces(int n) override { console_.spaces(n); }
  void close() override {}
  void abandon() noexcept override {}

 private:
  Console& console_;
};

// The printer (the print spooler behind PrinterPort): the channel counts its own column on a line
// of 80 characters and breaks eagerly: the moment a character fills the 80th column, it sends a
// carriage return and a line feed itself. So an 80-character line and its line end print as the
// line and one empty line; that is how the printed reports look. The fit test and the tab and
// spaces rules are the screen's, counted against the printer column. Columns count characters,
// as on the screen; texts are read as the screen reads them (UTF-8, or code page 437 bytes) and
// go out in UTF-8, which the spooler's text queues read. The bytes of one item go out in one
// write.
class PrinterSink final : public ReportSink {
 public:
  static constexpr int kWidth = 80;

  explicit PrinterSink(PrinterPort& printer) : printer_(printer) {}

  // Opens the printer for a new report, at column 1, as a print job named title (none when
  // empty).
  void open(std::string_view title);

  void text(std::string_view text) override;
  void line(std::string_view text) override;
  void picture(std::string_view picture, float value) override;
  void tabTo(int n) override;
  void spaces(int n) override;
  void close() override { printer_.close(); }
  void abandon() noexcept override { printer_.abandon(); }

 private:
  void fitTest(std::string_view text);
  void characters(std::string_view text);
  void lineEnd();
  void send();

  PrinterPort& printer_;
  int column_ = 0;  // characters on the current printed line, 0 to 79
  std::string pending_;
};

// Where a report is written.
enum class ReportDestination { screen, printer };

// The one channel every report is written through: a report is written to it the same way
// wherever it goes, and whoever opens it decides whether the lines go to the screen or to the
// printer. Writing to a closed channel does nothing.
class ReportChannel {
 public:
  static constexpr int kPrinterWidth = PrinterSink::kWidth;

  ReportChannel(Console& console, PrinterPort& printer)
      : screen_(std::make_unique<ScreenSink>(console)), printer_(printer) {}
  // A channel with the printer alone, for the printed copies of the command line: opening it
  // on the screen throws "Device unavailable".
  explicit ReportChannel(PrinterPort& printer) : printer_(printer) {}
  // A channel whose screen is another sink: what a report shows on the screen, item by item,
  // for a reader of the report's figures.
  ReportChannel(std::unique_ptr<ReportSink> screen, PrinterPort& printer)
      : screen_(std::move(screen)), printer_(printer) {}
  ReportChannel(const ReportChannel&) = delete;
  ReportChannel& operator=(const ReportChannel&) = delete;

  // Opening an open channel throws "File already open". jobTitle names the print job of a
  // report opened on the printer: what the spooler's queue lists and what a PDF queue names its
  // file after. The screen has no use for it.
  void open(ReportDestination destination, std::string_view jobTitle = {});
  void openScreen();
  void openPrinter(std::string_view jobTitle = {});
  bool isOpen() const { return open_ != nullptr; }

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
  std::unique_ptr<ReportSink> screen_;  // none for a channel with the printer alone
  PrinterSink printer_;
  ReportSink* open_ = nullptr;  // the device the channel is open on, if any
};

}  // namespace pyrelkin
