#include "app/subcommand_start.hpp"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/outside_text.hpp"

#ifndef PYRELKIN_SUBCOMMANDS_PROGRAM
#error "PYRELKIN_SUBCOMMANDS_PROGRAM comes from the build: where the subcommands are installed"
#endif

namespace pyrelkin {
namespace {

constexpr const char* kProgramName = "pyrelkin-subcommands";
// The sysexits status of a service that is not available.
constexpr int kUnavailable = 69;

// The subcommands' program beside this one's own file, when there is one there.
std::string besideThisProgram() {
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  std::string folder(self, static_cast<std::size_t>(length));
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return {};
  std::string path = folder.substr(0, slash + 1) + kProgramName;
  return ::access(path.c_str(), X_OK) == 0 ? path : std::string();
}

}  // namespace

int startSubcommand(char* argv[]) {
  std::string program = besideThisProgram();
  if (program.empty()) program = PYRELKIN_SUBCOMMANDS_PROGRAM;
  ::execv(program.c_str(), argv);
  const int error = errno;
  // The folder the program was installed in is named as any outside text is shown.
  std::fprintf(stderr, "pyrelkin: the subcommands cannot be started: %s: %s\n",
               utf8TextFrom(program, program.size(), ControlCharacters::marked).c_str(),
               std::strerror(error));
  return kUnavailable;
}

}  // namespace pyrelkin
