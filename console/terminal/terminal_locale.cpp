#include "console/terminal/terminal_locale.hpp"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pyrelkin {
namespace {

bool codesetIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// Whether the locale settings name a UTF-8 character set, whether or not that locale is
// installed.
bool environmentAsksForUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string lower(value);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
  }
  return false;
}

}  // namespace

bool adoptTerminalLocale() {
  // Only the categories the program uses: the character set (curses' wide characters) and the
  // language of the system's error texts. Numbers, dates and sorting are the program's own, and
  // each further category would be another locale file read and mapped at every start.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  if (!codesetIsUtf8() && environmentAsksForUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  return codesetIsUtf8();
}

}  // namespace pyrelkin
