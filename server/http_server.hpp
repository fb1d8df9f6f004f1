#pragma once

#include <cstdio>

#include "server/serve_settings.hpp"

namespace pyrelkin {

namespace exit_status {
inline constexpr int kCannotListen = 69;  // the address cannot be listened on
}  // namespace exit_status

// `pyrelkin serve`: answers HTTP on the address of the settings until SIGINT or SIGTERM, then
// takes no new connection, lets the requests in flight finish (at most 5 s) and returns 0.
// Writes on err the URL once it listens, then one line per answer (requestLogLine). An address
// it cannot listen on is told on err, status kCannotListen.
int serveHttp(const ServeSettings& settings, std::FILE* err);

}  // namespace pyrelkin
