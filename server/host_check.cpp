/*
 * Decides whether a host text, with or without a port, names this server. isOwnHost splits off the
 * port, refuses a malformed one or an empty name, then compares names without regard to case. The
 * listening address and localhost count only with the listening port or none, while the configured
 * host names match whatever the port number.
 */
#include "server/host_check.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace pyrelkin {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

}  // namespace

bool isOwnHost(std::string_view host, const ServeSettings& settings) {
  // The name and the port after it, an IPv6 address in its brackets.
  std::string_view name = host;
  std::string_view port;
  const std::size_t bracket = host.rfind(']');
  const std::size_t colon = host.rfind(':');
  // Only a colon after the closing bracket starts a port: "[::1]:8080" splits into "[::1]" and
  // "8080", while "[::1]" stays whole.
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    name = host.substr(0, colon);
    port = host.substr(colon + 1);
    // An empty port fails too, so "localhost:" is refused; below, an empty port means there was no
    // colon.
    if (!allDigits(port)) return false;
  }
  if (name.empty()) return false;
  const bool ownPort = port.empty() || port == std::to_string(settings.listen.port);
  if (ownPort &&
      (sameName(name, urlHost(settings.listen.address)) || sameName(name, "localhost"))) {
    return true;
  }
  return std::any_of(settings.hostNames.begin(), settings.hostNames.end(),
                     [name](const std::string& given) { return sameName(name, given); });
}

}  // namespace pyrelkin
