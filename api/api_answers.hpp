#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pyrelkin {

// The office's computations answered over HTTP, as pure functions: a request in, its answer
// out, with no sockets. The server hands each request under "/api/" to answerApi.
struct ApiRequest {
  std::string_view method;       // "GET", "POST", ...
  std::string_view path;         // "/api/qualify" (already split from the query, not decoded)
  std::string_view query;        // "programme=conv&format=text" (without '?'), may be empty
  std::string_view contentType;  // the Content-Type header as sent, may be empty
  std::string_view body;
};

struct ApiAnswer {
  int status = 200;
  std::string contentType;  // e.g. "application/x-ndjson", "text/plain; charset=utf-8"
  std::string body;
  bool holdsFigures = false;  // the server adds Cache-Control: no-store
  std::string allow;          // for 405: the Allow header's value
};

struct ApiSettings {
  std::string office = ".";  // the office folder
  bool keepsFigures = true;  // false with --keep-nothing
};

// true for every path answerApi answers (those beginning "/api/").
bool isApiPath(std::string_view path);

// The answer to one request. Safe to call from several threads at once.
ApiAnswer answerApi(const ApiRequest& request, const ApiSettings& settings);

// A larger body is not read: the server answers 413 itself.
inline constexpr std::size_t kLargestApiBody = 64 * 1024;

}  // namespace pyrelkin
