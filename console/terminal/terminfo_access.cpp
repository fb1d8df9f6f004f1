#include "console/terminal/terminfo_access.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <string>

namespace pyrelkin::terminfo {
namespace {

bool present(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1) &&
         *capability != '\0';
}

}  // namespace

bool typeIsUsable(const char* type) {
  TERMINAL* const previous = cur_term;
  int status = 0;
  // With a status to fill in, setupterm only reads the description: it writes nothing.
  if (setupterm(type, STDOUT_FILENO, &status) != OK) {
    set_curterm(previous);
    return false;
  }
  TERMINAL* const probe = cur_term;
  const bool usable = present(cursor_address);
  set_curterm(previous);
  del_curterm(probe);
  return usable;
}

std::string keepMainScreen() {
  // curses reads its own copy of the capability table, so setting enter_ca_mode to nothing
  // would change nothing; the strings themselves are shared, and an empty string sends nothing.
  char* const enter = tigetstr("smcup");
  char* const exit = tigetstr("rmcup");
  if (!present(enter)) return {};
  std::string leave = present(exit) ? exit : "";
  *enter = '\0';
  if (present(exit)) *exit = '\0';
  return leave;
}

}  // namespace pyrelkin::terminfo
