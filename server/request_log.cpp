#include "server/request_log.hpp"

#include "console/outside_text.hpp"

namespace pyrelkin {
namespace {

// How many characters of a method or a path a line shows.
constexpr std::size_t kShownMethod = 16;
constexpr std::size_t kShownPath = 200;

}  // namespace

std::string requestLogLine(std::string_view method, std::string_view path, int status,
                           std::chrono::milliseconds taken) {
  return "pyrelkin serve: " + utf8TextFrom(method, kShownMethod, ControlCharacters::marked) + ' ' +
         utf8TextFrom(path, kShownPath, ControlCharacters::marked) + ' ' + std::to_string(status) +
         ' ' + std::to_string(taken.count()) + " ms\n";
}

}  // namespace pyrelkin
