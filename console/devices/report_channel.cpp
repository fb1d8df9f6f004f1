#include "console/devices/report_channel.hpp"

#include "console/screen/cell_screen.hpp"
#include "console/stop/error_places.hpp"
#include "console/entry/picture_format.hpp"
#include "console/stop/program_error.hpp"

namespace pyrelkin {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

// Characters that move the print head; other control codes go out unchanged but take no
// column.
bool movesPrintHead(unsigned char c) { return c >= 32 && c != 127; }

}  // namespace

void ReportChannel::openScreen() {
  if (isOpen()) throw ProgramError("File already open", places::kChannelOpenScreen);
  device_ = Device::screen;
}

void ReportChannel::openPrinter() {
  if (isOpen()) throw ProgramError("File already open", places::kChannelOpenPrinter);
  printer_.open();
  device_ = Device::printer;
  printerColumn_ = 0;
  pending_.clear();
}

void ReportChannel::writeText(std::string_view text) {
  switch (device_) {
    case Device::screen:
      console_.printText(text);
      break;
    case Device::printer:
      if (needsNewRowFor(printerColumn_ + 1, text.size(), kPrinterWidth)) printLineEnd();
      printCharacters(text);
      sendPending();
      break;
    case Device::closed:
      break;
  }
}

void ReportChannel::writeLine(std::string_view text) {
  switch (device_) {
    case Device::screen:
      console_.printLine(text);
      break;
    case Device::printer:
      if (needsNewRowFor(printerColumn_ + 1, text.size(), kPrinterWidth)) printLineEnd();
      printCharacters(text);
      printLineEnd();
      sendPending();
      break;
    case Device::closed:
      break;
  }
}

void ReportChannel::writePicture(std::string_view picture, float value) {
  switch (device_) {
    case Device::screen:
      console_.printPicture(picture, value);
      break;
    case Device::printer:
      printCharacters(formatPicture(picture, value));
      sendPending();
      break;
    case Device::closed:
      break;
  }
}

void ReportChannel::writeNumber(float value) { writeText(formatPlainNumber(value) + " "); }

void ReportChannel::tabTo(int n) {
  switch (device_) {
    case Device::screen:
      console_.tabTo(n);
      break;
    case Device::printer: {
      const int target = tabColumn(n, kPrinterWidth);
      const int current = printerColumn_ + 1;
      if (current > target) {
        printLineEnd();
        printCharacters(std::string(static_cast<std::size_t>(target - 1), ' '));
      } else {
        printCharacters(std::string(static_cast<std::size_t>(target - current), ' '));
      }
      sendPending();
      break;
    }
    case Device::closed:
      break;
  }
}

void ReportChannel::spaces(int n) {
  switch (device_) {
    case Device::screen:
      console_.spaces(n);
      break;
    case Device::printer:
      printCharacters(std::string(static_cast<std::size_t>(spacesCount(n, kPrinterWidth)), ' '));
      sendPending();
      break;
    case Device::closed:
      break;
  }
}

void ReportChannel::close() {
  const Device device = device_;
  device_ = Device::closed;
  if (device == Device::printer) printer_.close();
}

void ReportChannel::closeForStop() noexcept {
  const Device device = device_;
  device_ = Device::closed;
  if (device == Device::printer) printer_.abandon();
}

void ReportChannel::printCharacters(std::string_view text) {
  for (char c : text) {
    if (c == kCarriageReturn) {
      printLineEnd();
      continue;
    }
    pending_.push_back(c);
    if (!movesPrintHead(static_cast<unsigned char>(c))) continue;
    if (++printerColumn_ == kPrinterWidth) printLineEnd();
  }
}

void ReportChannel::printLineEnd() {
  pending_ += kCarriageReturn;
  pending_ += kLineFeed;
  printerColumn_ = 0;
}

void ReportChannel::sendPending() {
  if (pending_.empty()) return;
  std::string bytes;
  bytes.swap(pending_);
  printer_.write(bytes);
}

}  // namespace pyrelkin
