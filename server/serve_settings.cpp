/*
 * Parses the address to listen on and writes it back for URLs; brackets are stripped on the way in
 * and put back by urlHost.
 */
#include "server/serve_settings.hpp"

#include <arpa/inet.h>

#include <charconv>

namespace pyrelkin {

std::optional<ListenAddress> listenAddressFrom(std::string_view text) {
  // The last colon splits, since IPv6 has its own: "[::1]:8080" gives "[::1]" and "8080".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view address = text.substr(0, colon);
  const std::string_view port = text.substr(colon + 1);
  const bool bracketed = address.size() >= 2 && address.front() == '[' && address.back() == ']';
  if (bracketed) address = address.substr(1, address.size() - 2);
  ListenAddress listen;
  listen.address = std::string(address);
  unsigned char bytes[16];
  // Without brackets only IPv4 passes, so "::1:8080" is refused.
  const int family = bracketed ? AF_INET6 : AF_INET;
  if (inet_pton(family, listen.address.c_str(), bytes) != 1) return std::nullopt;
  const char* end = port.data() + port.size();
  const auto [stop, fault] = std::from_chars(port.data(), end, listen.port);
  // The whole port must be digits within range: "80x" and "65536" are both refused.
  if (port.empty() || fault != std::errc() || stop != end) return std::nullopt;
  return listen;
}

std::string urlHost(std::string_view address) {
  if (address.find(':') != std::string_view::npos) return "[" + std::string(address) + "]";
  return std::string(address);
}

}  // namespace pyrelkin
