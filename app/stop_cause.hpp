#pragma once

#include <string>

#include "console/stop/program_error.hpp"

namespace pyrelkin {

// The line for standard error after the stop screen of error, once the terminal is given
// back: what a person can act on, and the stop's address, with its line end. A data file's
// stop names the file and its folder ("pyrelkin: VALIMITS.SEQ was not found in /srv/office
// (stop 2B00:0110)"); a printer's gives what lp said.
std::string stopCauseLine(const ProgramError& error);

}  // namespace pyrelkin
