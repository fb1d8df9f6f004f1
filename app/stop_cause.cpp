/*
 * Turns a stop into one line for standard error: a cause in words, then the stop's address.
 * stopCauseLine first looks for the error's place among the reference files' stops, and a match is
 * worded from that file's name and path. Any other place is looked up in a fixed table of device
 * causes, and one the table lacks falls back to the error's own what(). Paths and the other
 * program's words pass through shown before they join the line.
 */
#include "app/stop_cause.hpp"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "console/outside_text.hpp"
#include "console/stop/error_places.hpp"
#include "console/stop/program_stop.hpp"
#include "state/data_files.hpp"

namespace pyrelkin {
namespace {

constexpr std::size_t kShownPathLength = 4096;

std::string shown(std::string_view text) {
  return utf8TextFrom(text, kShownPathLength, ControlCharacters::marked);
}

bool samePlace(ErrorPlace a, ErrorPlace b) {
  return a.segment == b.segment && a.offset == b.offset;
}

// What a data file's stop says of the file at path.
std::string dataFileCause(const DataFile& file, DataFileStop stop, const std::string& path) {
  // With no path the bare file name stands in, so the cases below still have something to name.
  const std::filesystem::path whole(path.empty() ? std::string(file.name) : path);
  switch (stop) {
    case DataFileStop::notFound: {
      if (path.empty()) return std::string(file.name) + " was not found";
      // A folder or a FIFO by that name counts as missing: said as what it is.
      std::error_code error;
      // The error_code overload does not throw: when the check itself fails it gives false, and
      // the file is reported as not found.
      if (std::filesystem::exists(whole, error)) {
        return shown(whole.string()) + " is not a plain file";
      }
      return std::string(file.name) + " was not found in " + shown(whole.parent_path().string());
    }
    case DataFileStop::unreadable:
      return shown(whole.string()) + " cannot be read (may this user read it?)";
    case DataFileStop::pastEnd:
      return shown(whole.string()) +
             " holds too few values (empty, a group cut short, or a blank line at its end)";
    case DataFileStop::overflow:
      return shown(whole.string()) + " holds a value too large (beyond about 3.4E38)";
  }
  return {};
}

// What a device's stop says, by its place.
std::string_view deviceCause(ErrorPlace place) {
  struct Cause {
    ErrorPlace place;
    std::string_view words;
  };
  static constexpr Cause kCauses[] = {
      {places::kChannelOpenScreen, "a fault of the program itself; please report it"},
      {places::kChannelOpenPrinter, "a fault of the program itself; please report it"},
      {places::kPrinterStart, "lp, the print command, could not be started"},
      {places::kPrinterWrite, "the copy could not be handed to lp"},
      {places::kShellStart, "the pager or the print command could not be started"},
      {places::kPrinterJob, "lp refused the copy or gave no answer"},
  };
  for (const Cause& cause : kCauses) {
    if (samePlace(cause.place, place)) return cause.words;
  }
  // An empty view tells stopCauseLine that the table has no words for this place.
  return {};
}

}  // namespace

std::string stopCauseLine(const ProgramError& error) {
  const ErrorPlace place = error.place();
  const std::string address = " (stop " + stopAddress(place) + ")\n";
  if (place.segment == places::kReferenceFilesSegment) {
    for (const DataFile& file : kDataFiles) {
      for (const DataFileStop stop : kDataFileStops) {
        // The offset is enough here, as the segment was matched above. When no pair gives it, the
        // loops end and the device causes are tried.
        if (stopPlace(file, stop) == place.offset) {
          return "pyrelkin: " + dataFileCause(file, stop, error.path()) + address;
        }
      }
    }
  }
  std::string cause(deviceCause(place));
  if (cause.empty()) cause = error.what();
  // What the other program said (lp's own first message line), as it said it.
  if (!error.detail().empty()) cause += ": " + shown(error.detail());
  return "pyrelkin: " + cause + address;
}

}  // namespace pyrelkin
