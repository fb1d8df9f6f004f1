#pragma once

#include <cstdio>

#include "server/serve_settings.hpp"

namespace pyrelkin {

// `pyrelkin serve` as the command line asks for it: an office folder that is not a folder is
// told on err, status 66; else it serves (serveHttp) and returns its status. A folder that
// lacks a data file is served: the requests that need the file answer 503.
int runServe(const ServeSettings& settings, std::FILE* err);

}  // namespace pyrelkin
