#pragma once

// What the fault tests read about the program and its children through /proc: the processes of
// a terminal session, zombie children, open descriptors, resident memory and processor time.
// Header-only, for the end-to-end tests.

#include <dirent.h>
#include <pty.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process_state.hpp"

namespace pyrelkin::e2e::probe {

using test_support::statFields;

// Field n (1-based, as proc(5) counts) of the stat line, or empty.
inline std::string statField(const std::vector<std::string>& fields, int n) {
  const std::size_t index = static_cast<std::size_t>(n - 3);
  return n >= 3 && index < fields.size() ? fields[index] : std::string();
}

struct ProcessInfo {
  pid_t pid = 0;
  char state = '?';
  pid_t parent = 0;
  pid_t session = 0;
};

inline std::vector<ProcessInfo> allProcesses() {
  std::vector<ProcessInfo> result;
  DIR* dir = ::opendir("/proc");
  if (dir == nullptr) return result;
  while (const dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || pid <= 0) continue;
    const auto fields = statFields(static_cast<pid_t>(pid));
    if (fields.size() < 4) continue;
    ProcessInfo info;
    info.pid = static_cast<pid_t>(pid);
    info.state = fields[0].empty() ? '?' : fields[0][0];
    info.parent = static_cast<pid_t>(std::atol(fields[1].c_str()));
    info.session = static_cast<pid_t>(std::atol(fields[3].c_str()));
    result.push_back(info);
  }
  ::closedir(dir);
  return result;
}

// Processes still alive (zombies left out) in the terminal session led by session; the program
// in the pseudo-terminal leads its own session, and its children stay in it.
inline std::vector<pid_t> sessionProcesses(pid_t session) {
  std::vector<pid_t> alive;
  for (const ProcessInfo& info : allProcesses()) {
    if (info.session == session && info.state != 'Z' && info.state != 'X') {
      alive.push_back(info.pid);
    }
  }
  return alive;
}

// Waits up to about a second for the session's last processes to go; what is left.
inline std::vector<pid_t> sessionLeftovers(pid_t session) {
  std::vector<pid_t> left;
  for (int i = 0; i < 100; ++i) {
    left = sessionProcesses(session);
    if (left.empty()) break;
    ::usleep(10000);
  }
  return left;
}

// Children of parent that have ended and not been reaped.
inline int zombieChildren(pid_t parent) {
  int count = 0;
  for (const ProcessInfo& info : allProcesses()) {
    if (info.parent == parent && info.state == 'Z') ++count;
  }
  return count;
}

// Open descriptors of a process, or -1 when they cannot be read.
inline int openDescriptors(pid_t pid) {
  DIR* dir = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (dir == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  ::closedir(dir);
  return count;
}

// Resident memory in kilobytes (VmRSS of /proc/<pid>/status), or -1.
inline long residentKilobytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Processor time in seconds, user and system (utime + stime of /proc/<pid>/stat), or -1.
inline double cpuSeconds(pid_t pid) {
  const auto fields = statFields(pid);
  const std::string user = statField(fields, 14);
  const std::string system = statField(fields, 15);
  if (user.empty() || system.empty()) return -1;
  return static_cast<double>(std::atoll(user.c_str()) + std::atoll(system.c_str())) /
         static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The modes a new pseudo-terminal starts with: what the program's terminal had before it
// started.
inline termios freshTerminalModes() {
  int master = -1;
  int slave = -1;
  termios modes{};
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    ::tcgetattr(slave, &modes);
    ::close(slave);
    ::close(master);
  }
  return modes;
}

}  // namespace pyrelkin::e2e::probe
