// The C++ run-time library's message for an exception that nothing caught ("terminate called
// after throwing an instance of ...") turns the exception's type name into source form with a
// demangler of some 40 KB, which the program would carry, and map at every start, for that
// message alone. The program's link sends the library's calls to this instead
// (-Wl,--wrap=__cxa_demangle): the message then names the type as the compiler encodes it
// (St13runtime_error for std::runtime_error), followed by the exception's own text as before.

#include <cstddef>

extern "C" char* __wrap___cxa_demangle(const char* /*mangled*/, char* /*buffer*/,
                                       std::size_t* /*length*/, int* status) {
  if (status != nullptr) *status = -2;  // "not a name this can turn into source form"
  return nullptr;
}
