/*
 * Computes powers with the C maths library's pow, looked up at run time on first use and then
 * kept.
 */
#include "state/rules/figures.hpp"

#include <dlfcn.h>
#include <gnu/lib-names.h>

#include <stdexcept>
#include <string>

namespace pyrelkin {
namespace {

using PowerFunction = double (*)(double, double);

PowerFunction mathsLibraryPower() {
  // Part of the C library's own package, so always there beside it.
  void* const library = ::dlopen(LIBM_SO, RTLD_NOW | RTLD_LOCAL);
  // Skipping dlsym when dlopen failed leaves that failure for dlerror to report below.
  void* const power = library != nullptr ? ::dlsym(library, "pow") : nullptr;
  if (power == nullptr) {
    const char* const reason = ::dlerror();
    throw std::runtime_error(std::string("pyrelkin: the maths library cannot be loaded: ") +
                             (reason != nullptr ? reason : LIBM_SO));
  }
  return reinterpret_cast<PowerFunction>(power);
}

}  // namespace

double raisedTo(double base, double exponent) {
  // Initialised once, even with several threads; if the lookup throws, the next call tries again.
  static const PowerFunction power = mathsLibraryPower();
  return power(base, exponent);
}

}  // namespace pyrelkin
