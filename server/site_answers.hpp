#pragma once

#include <string_view>

#include "api/api_answers.hpp"
#include "server/serve_settings.hpp"

namespace pyrelkin {

// A request as it arrived, its fields not yet decoded.
struct SiteRequest {
  std::string_view method;
  std::string_view target;  // "/api/qualify?programme=fha": the path and the query
  std::string_view host;    // empty when absent or given more than once
  std::string_view contentType;
  std::string_view body;
};

// The answer to a request: a Host not this server's is misdirected (421); a path of the API is
// the API's; "/" and each page file by its exact path are the page's (GET only, else 405); any
// other path, whatever it spells (`..`, encoded letters, doubled slashes), is not found (404).
ApiAnswer answerSite(const SiteRequest& request, const ServeSettings& settings);

// The path of a request's target, without its query.
std::string_view targetPath(std::string_view target);

// The answer to a request that could not be read whole: 400 (not HTTP), 413 (a body over
// kLargestApiBody) or 431 (a header over kLargestHeader).
ApiAnswer unreadableAnswer(int status);

// How large a request's header may be.
inline constexpr std::size_t kLargestHeader = 8 * 1024;

}  // namespace pyrelkin
