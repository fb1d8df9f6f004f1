#include "console/terminal/terminfo_access.hpp"

#include <curses.h>
#include <term.h>

#include <string>

namespace pyrelkin::terminfo {
namespace {

bool present(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1) &&
         *capability != '\0';
}

}  // namespace

bool addressesTheCursor() { return present(cursor_address); }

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
