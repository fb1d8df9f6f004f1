#pragma once

#include <string_view>

#include "console/devices/report_channel.hpp"

namespace pyrelkin {

// A picture item of a report and the line end after it.
inline void writePictureLine(ReportChannel& channel, std::string_view picture, float value) {
  channel.writePicture(picture, value);
  channel.writeLine();
}

}  // namespace pyrelkin
