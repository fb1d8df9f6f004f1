/*
 * Builds print job titles and finds a programme by its report name, both from the kLoanProgrammes
 * table.
 */
#include "state/loan_programme.hpp"

namespace pyrelkin {

std::string printJobTitle(LoanType type, std::string_view report) {
  std::string title = "pyrelkin ";
  title += loanTypeText(type);
  title += ' ';
  title += report;
  return title;
}

std::optional<LoanType> loanTypeNamed(std::string_view text) {
  for (const LoanProgramme& programme : kLoanProgrammes) {
    // Case counts: "FHA" matches, "fha" does not.
    if (programme.name == text) return programme.type;
  }
  return std::nullopt;
}

}  // namespace pyrelkin
