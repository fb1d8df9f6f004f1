#include "console/stop/program_stop.hpp"

#include <chrono>
#include <cstdio>
#include <string>

#include "console/devices/report_channel.hpp"

namespace pyrelkin {
namespace {

using namespace std::chrono_literals;

// Keys typed before the stop message could be read (a user hammering Enter at a frozen
// printer prompt) must not end the program unseen: they are let in during this pause and
// then thrown away.
constexpr std::chrono::milliseconds kStopPause = 500ms;

// From "Hit any key to return to system" on, the fatal stop and the break end alike. The
// texts are written at the cursor over whatever the screen shows; nothing is cleared.
[[noreturn]] void waitAndEnd(Console& console, ReportChannel& channel) {
  console.endLine();
  console.write("Hit any key to return to system");
  console.refresh();
  console.terminal().pause(kStopPause);
  console.terminal().discardKeys();
  console.waitKey();
  console.endLine();
  console.refresh();
  endProgram(channel);
}

}  // namespace

std::string stopAddress(ErrorPlace place) {
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(place.segment),
                static_cast<unsigned>(place.offset));
  return text;
}

std::string stopMessage(const ProgramError& error, std::string_view module) {
  return std::string(error.what()) + " in module " + std::string(module) + " at address " +
         stopAddress(error.place());
}

void endProgram(ReportChannel& channel) {
  channel.closeForStop();
  throw ProgramEnd{0};
}

void fatalStop(Console& console, ReportChannel& channel, const ProgramError& error,
               std::string_view module) {
  console.endLine();
  // What the spooler said of a refused job, on its own row above the program's message.
  if (!error.detail().empty()) {
    console.write(error.detail());
    console.endLine();
  }
  console.write(stopMessage(error, module));
  console.endLine();
  waitAndEnd(console, channel);
}

void stopOnBreak(Console& console, ReportChannel& channel) {
  console.write("*Break*");
  waitAndEnd(console, channel);
}

}  // namespace pyrelkin
