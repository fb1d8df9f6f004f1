/*
 * Turns report items into printer bytes and routes each item to the one device a report is open
 * on. On the printer path an item is gathered in pending_ while column_ follows the print head,
 * and send() then passes it on in a single write. ReportChannel holds open_, a borrowed pointer to
 * one of its own two sinks; null means closed, and the write calls then drop their items. A report
 * runs open, items, close, with closeForStop taking the place of close when the program is ending.
 */
#include "console/devices/report_channel.hpp"

#include "console/characters.hpp"
#include "console/entry/picture_format.hpp"
#include "console/screen/cell_screen.hpp"
#include "console/stop/error_places.hpp"
#include "console/stop/program_error.hpp"
#include "console/utf8.hpp"

namespace pyrelkin {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

// Characters that move the print head; other control codes go out unchanged but take no
// column.
bool movesPrintHead(char32_t c) { return c >= 32 && c != 127; }

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The printer device.

void PrinterSink::open(std::string_view title) {
  printer_.openTitled(title);
  column_ = 0;
  pending_.clear();
}

void PrinterSink::text(std::string_view text) {
  fitTest(text);
  characters(text);
  send();
}

void PrinterSink::line(std::string_view text) {
  fitTest(text);
  characters(text);
  lineEnd();
  send();
}

void PrinterSink::picture(std::string_view picture, float value) {
  characters(formatPicture(picture, value));
  send();
}

void PrinterSink::tabTo(int n) {
  // Columns here count from 1, column_ from 0. With column_ at 10, the head stands at column 11: a
  // target of 15 adds 4 blanks, a target of 11 none, and a target of 5 ends the line and adds 4
  // blanks on the next.
  const int target = tabColumn(n, kWidth);
  const int current = column_ + 1;
  if (current > target) {
    lineEnd();
    characters(blanks(target - 1));
  } else {
    characters(blanks(target - current));
  }
  send();
}

void PrinterSink::spaces(int n) {
  characters(blanks(spacesCount(n, kWidth)));
  send();
}

void PrinterSink::fitTest(std::string_view text) {
  if (needsNewRowFor(column_ + 1, columnsOf(text), kWidth)) lineEnd();
}

void PrinterSink::characters(std::string_view text) {
  for (const char32_t c : charactersOf(text)) {
    // Goes out as a full line end, so that column_ restarts at 0 together with the print head.
    if (c == kCarriageReturn) {
      lineEnd();
      continue;
    }
    if (!movesPrintHead(c)) {
      appendUtf8(pending_, c);
      continue;
    }
    // A line's columns are its characters: one of two columns or none prints as the screen
    // shows it.
    appendUtf8(pending_, takesOneColumn(c) ? c : U'?');
    // Breaking here keeps column_ at 79 or less between characters, which the column sums in tabTo
    // and fitTest build on.
    if (++column_ == kWidth) lineEnd();
  }
}

void PrinterSink::lineEnd() {
  pending_ += kCarriageReturn;
  pending_ += kLineFeed;
  column_ = 0;
}

void PrinterSink::send() {
  if (pending_.empty()) return;
  std::string bytes;
  // Emptied before the write, so that an item whose write throws is not sent again with the next
  // one.
  bytes.swap(pending_);
  // Already UTF-8, which the spooler's text queues read.
  printer_.write(bytes);
}

// ---------------------------------------------------------------------------------------------
// The channel.

void ReportChannel::open(ReportDestination destination, std::string_view jobTitle) {
  if (destination == ReportDestination::printer) {
    openPrinter(jobTitle);
  } else {
    openScreen();
  }
}

void ReportChannel::openScreen() {
  if (isOpen()) throw ProgramError("File already open", places::kChannelOpenScreen);
  if (!screen_) throw ProgramError("Device unavailable", places::kChannelOpenScreen);
  open_ = screen_.get();
}

void ReportChannel::openPrinter(std::string_view jobTitle) {
  if (isOpen()) throw ProgramError("File already open", places::kChannelOpenPrinter);
  // Opened before open_ is set: if the printer throws, the channel stays closed and can be opened
  // again.
  printer_.open(jobTitle);
  open_ = &printer_;
}

void ReportChannel::writeText(std::string_view text) {
  if (open_ != nullptr) open_->text(text);
}

void ReportChannel::writeLine(std::string_view text) {
  if (open_ != nullptr) open_->line(text);
}

void ReportChannel::writePicture(std::string_view picture, float value) {
  if (open_ != nullptr) open_->picture(picture, value);
}

// The blank belongs to the item, so the fit test counts it with the digits.
void ReportChannel::writeNumber(float value) { writeText(formatPlainNumber(value) + " "); }

void ReportChannel::tabTo(int n) {
  if (open_ != nullptr) open_->tabTo(n);
}

void ReportChannel::spaces(int n) {
  if (open_ != nullptr) open_->spaces(n);
}

void ReportChannel::close() {
  ReportSink* const device = open_;
  // Cleared first, since close may throw: the channel is closed even then, and a later
  // closeForStop finds nothing to abandon.
  open_ = nullptr;
  if (device != nullptr) device->close();
}

void ReportChannel::closeForStop() noexcept {
  ReportSink* const device = open_;
  open_ = nullptr;
  if (device != nullptr) device->abandon();
}

}  // namespace pyrelkin
