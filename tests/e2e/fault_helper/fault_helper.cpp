// A program that takes the terminal the way pyrelkin does (the modes saved and the emergency
// restore installed, then raw mode) and then fails on purpose, for the tests of what a crash
// leaves behind. It writes "READY", waits for one key, then:
//
//   segv            writes through a wild pointer (a real SIGSEGV from the kernel)
//   abort           calls abort
//   heap-overflow   reads past the end of a heap block (a report of AddressSanitizer)
//   float-divide    divides a float by zero (a report of UndefinedBehaviorSanitizer)
//
// Without the sanitizers the last two do nothing harmful and the program ends with status 0.

#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/terminal/terminal_restore.hpp"

namespace {

volatile int zero = 0;

int fault(std::string_view mode) {
  if (mode == "segv") {
    // Not null, so that no null-pointer check intervenes: the kernel raises the fault.
    volatile int* wild = reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(16 + zero));
    *wild = 1;
  } else if (mode == "abort") {
    std::abort();
  } else if (mode == "heap-overflow") {
    char* block = new char[4];
    volatile char past = block[4 + zero];
    (void)past;
    delete[] block;
  } else if (mode == "float-divide") {
    volatile float quotient = 1.0f / static_cast<float>(zero);
    (void)quotient;
  } else {
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 2 ? argv[1] : "";
  if (!pyrelkin::terminal_restore::install(0, 1)) return 3;
  pyrelkin::terminal_restore::setResetSequence("\x1b[0m<GIVEN BACK>\r\n");
  termios raw{};
  ::tcgetattr(0, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(0, TCSANOW, &raw);
  std::fputs("READY\r\n", stdout);
  std::fflush(stdout);
  char key = 0;
  if (::read(0, &key, 1) != 1) return 4;
  return fault(mode);
}
