#pragma once

#include <optional>

#include "console/screen/console.hpp"
#include "state/loan_records.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// The parameter entry of a programme: asks its terms anew, re-asking a value below its
// minimum, and selects the programme's limits for the buyer. Returns the run's input, or
// nothing when the run was refused with a refusal screen (after which nothing is computed or
// reported). Every entry refuses a run started before the buyer statistics were entered (no
// payment years, so no payment factor could be formed); a programme for at most four families
// refuses more, and the CHFA entry a salary above the county's income limit.
// The refusals and their order are firstRunRefusal's. Each term accepted is kept at once
// (termsInEntry) and no longer shown again; the entries change nothing else of the state.
std::optional<QualificationInput> enterLoanTerms(Console& console, ProgramState& state,
                                                 LoanType type);

}  // namespace pyrelkin
