#pragma once

#include <string_view>

#include "server/serve_settings.hpp"

namespace pyrelkin {

// Whether a request's Host header names this server, so that a page of another site cannot
// reach it through a name of its own that points at this machine: the address listened on and
// `localhost`, each alone or with the port listened on, and each --host-name, alone or with any
// port (a proxy in front listens on a port of its own). Names are compared without regard to
// letter case; an empty or absent Host is refused.
bool isOwnHost(std::string_view host, const ServeSettings& settings);

}  // namespace pyrelkin
