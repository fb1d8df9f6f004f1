/*
 * Routes a request that was read whole to the API or to a built-in page file, and words the
 * plain-text refusals. The host is checked first, so a foreign name learns nothing about which
 * paths exist. Page paths are only compared with the built-in list, never resolved.
 */
#include "server/site_answers.hpp"

#include <algorithm>
#include <string>

#include "server/host_check.hpp"
#include "server/page_files.hpp"

namespace pyrelkin {
namespace {

ApiAnswer plainAnswer(int status, std::string body) {
  ApiAnswer answer;
  answer.status = status;
  answer.contentType = "text/plain; charset=utf-8";
  answer.body = std::move(body);
  return answer;
}

}  // namespace

// Without a '?', find gives npos and substr keeps the whole target.
std::string_view targetPath(std::string_view target) { return target.substr(0, target.find('?')); }

ApiAnswer answerSite(const SiteRequest& request, const ServeSettings& settings) {
  if (!isOwnHost(request.host, settings)) {
    return plainAnswer(421, "This server does not answer for that host name.\n");
  }
  const std::string_view path = targetPath(request.target);
  if (isApiPath(path)) {
    // The sizes differ only when a '?' follows the path; the added 1 skips it, so "/a?b=1" gives
    // "b=1".
    const std::string_view query =
        path.size() < request.target.size() ? request.target.substr(path.size() + 1) : "";
    return answerApi({request.method, path, query, request.contentType, request.body},
                     settings.api);
  }
  const std::string_view named = path == "/" ? "/index.html" : path;
  const auto files = pageFiles();
  const auto file = std::find_if(files.begin(), files.end(),
                                 [named](const PageFile& page) { return page.path == named; });
  // Looked up before the method is checked, so a POST to an unknown path gets 404, not 405.
  if (file == files.end()) return plainAnswer(404, "Not found.\n");
  if (request.method != "GET") {
    ApiAnswer answer = plainAnswer(405, "Only GET is answered here.\n");
    answer.allow = "GET";
    return answer;
  }
  ApiAnswer answer;
  answer.contentType = std::string(pageContentType(file->path));
  answer.body = std::string(file->bytes);
  return answer;
}

ApiAnswer unreadableAnswer(int status) {
  switch (status) {
    case 413:
      return plainAnswer(413, "The request's body is larger than " +
                                  std::to_string(kLargestApiBody / 1024) + " KiB.\n");
    case 431:
      // The figure comes from the limit itself: 8 * 1024 bytes is shown as 8 KiB.
      return plainAnswer(431, "The request's header is larger than " +
                                  std::to_string(kLargestHeader / 1024) + " KiB.\n");
    default:
      return plainAnswer(400, "The request is not one this server can read.\n");
  }
}

}  // namespace pyrelkin
