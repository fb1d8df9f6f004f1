#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "state/loan_programme.hpp"

namespace pyrelkin {

// The programmes as the command line names them (--programme, and the outputs' "programme").
inline constexpr std::array<std::string_view, kLoanTypeCount> kProgrammeNames = {"conv", "va",
                                                                                 "fha", "chfa"};

inline std::string_view programmeName(LoanType type) {
  return kProgrammeNames[static_cast<std::size_t>(type)];
}

}  // namespace pyrelkin
