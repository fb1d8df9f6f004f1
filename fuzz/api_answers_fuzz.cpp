// Any query and body posted to the answers of the HTTP face, over the sample office: every
// answer is one of the statuses the face gives, an error's body is one JSON object, and an
// answer of 200 has the type of its format. The first byte picks the path, the bytes up to the
// first line feed are the query, the rest is the body.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "api/api_answers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pyrelkin;
  if (size == 0) return 0;
  constexpr std::array<std::string_view, 4> kPaths = {"/api/qualify", "/api/closing", "/api/check",
                                                      "/api/office"};
  const std::string_view path = kPaths[data[0] % kPaths.size()];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t lineEnd = std::min(rest.find('\n'), rest.size());
  const std::string_view query = rest.substr(0, lineEnd);
  rest.remove_prefix(std::min(lineEnd + 1, rest.size()));
  const bool office = path == "/api/office";
  const ApiAnswer answer =
      answerApi({.method = office ? "GET" : "POST",
                 .path = path,
                 .query = query,
                 .contentType = "application/json",
                 .body = rest.substr(0, kLargestApiBody)},
                ApiSettings{.office = PYRELKIN_OFFICE_DIR, .keepsFigures = true});
  switch (answer.status) {
    case 200:
      if (answer.contentType.empty()) std::abort();
      if (answer.contentType != "application/json") return 0;
      break;
    case 400:
    case 422:
    case 503:
      if (answer.contentType != "application/json") std::abort();
      break;
    default:
      std::abort();
  }
  if (!nlohmann::json::accept(answer.body)) std::abort();
  return 0;
}
