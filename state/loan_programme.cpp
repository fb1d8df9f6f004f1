#include "state/loan_programme.hpp"

namespace pyrelkin {

std::optional<LoanType> loanTypeNamed(std::string_view text) {
  for (const LoanProgramme& programme : kLoanProgrammes) {
    if (programme.name == text) return programme.type;
  }
  return std::nullopt;
}

}  // namespace pyrelkin
