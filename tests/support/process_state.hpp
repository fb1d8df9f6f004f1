#pragma once

// What tests look up about other processes, through /proc. Header-only, for every test binary.

#include <sys/types.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pyrelkin::test_support {

// The fields of /proc/<pid>/stat after the command name, which may itself hold blanks and
// parentheses: field 3 (the state) comes first. Empty when the process is gone.
inline std::vector<std::string> statFields(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return {};
  const auto close = line.rfind(')');
  if (close == std::string::npos || close + 2 > line.size()) return {};
  std::istringstream rest(line.substr(close + 2));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

// Whether a process has ended: gone, or a zombie that nobody has reaped yet.
inline bool processEnded(pid_t pid) {
  const std::vector<std::string> fields = statFields(pid);
  return fields.empty() || fields[0] == "Z";
}

}  // namespace pyrelkin::test_support
