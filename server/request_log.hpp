#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace pyrelkin {

// The line `pyrelkin serve` writes for each answer: "pyrelkin serve: POST /api/qualify 200
// 3 ms". Only the path is shown, never the query or the body, so no buyer's figure reaches the
// log; its control characters are shown as '?' and a long path is cut.
std::string requestLogLine(std::string_view method, std::string_view path, int status,
                           std::chrono::milliseconds taken);

}  // namespace pyrelkin
