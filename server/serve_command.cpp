/*
 * Checks the office folder before any socket is opened, then hands the run to serveHttp.
 */
#include "server/serve_command.hpp"

#include <filesystem>
#include <string>

#include "batch/subcommands.hpp"
#include "console/outside_text.hpp"
#include "server/http_server.hpp"

namespace pyrelkin {

int runServe(const ServeSettings& settings, std::FILE* err) {
  std::error_code fault;
  // With the error code passed, a path that does not exist yields false instead of throwing.
  if (!std::filesystem::is_directory(settings.api.office, fault)) {
    const std::string shown = utf8TextFrom(settings.api.office, 4096, ControlCharacters::marked);
    std::fprintf(err, "pyrelkin serve: %s: not a folder\n", shown.c_str());
    return exit_status::kNoInput;
  }
  return serveHttp(settings, err);
}

}  // namespace pyrelkin
