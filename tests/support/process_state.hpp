#pragma once

// What tests look up about other processes, through /proc. Header-only, for every test binary.

#include <sys/types.h>

#include <fstream>
#include <string>

namespace pyrelkin::test_support {

// Whether a process has ended: gone, or a zombie that nobody has reaped yet.
inline bool processEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // The state follows the name in parentheses, which may itself hold blanks and parentheses.
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || line.compare(close + 2, 1, "Z") == 0;
}

}  // namespace pyrelkin::test_support
