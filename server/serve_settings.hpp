#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/api_answers.hpp"

namespace pyrelkin {

// Where `pyrelkin serve` listens: a numeric IPv4 or IPv6 address (no name is looked up) and a
// port, 0 for one the system picks.
struct ListenAddress {
  std::string address = "127.0.0.1";  // IPv6 without its brackets
  unsigned short port = 8080;
};

// "ADDRESS:PORT" ("127.0.0.1:8080", "[::1]:8080", "0.0.0.0:0"), or none when it is not one.
std::optional<ListenAddress> listenAddressFrom(std::string_view text);

// The address as a URL or a Host header writes it: IPv6 in brackets ("[::1]").
std::string urlHost(std::string_view address);

// What one `pyrelkin serve` run is asked for.
struct ServeSettings {
  ApiSettings api;
  ListenAddress listen;
  std::vector<std::string> hostNames;  // the names a Host header may give besides the address
};

}  // namespace pyrelkin
