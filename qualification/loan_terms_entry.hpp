#pragma once

#include "console/screen/console.hpp"
#include "state/loan_records.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// How a parameter entry ended: with every parameter asked, or with a refusal screen, after
// which nothing is computed or reported.
enum class EntryOutcome { completed, refused };

// The parameter entries of the four programmes. Each asks its parameters anew into
// state.qualification.termsOf(its type), re-asking a value below its minimum. Every entry
// refuses a run started before the buyer statistics were entered (no payment years, so no
// payment factor could be formed); FHA and CHFA also refuse more than four families, and CHFA
// an annual salary above the county's income limit. FHA sets fhaMaximum; CHFA sets
// chfaSalesPriceLimit and chfaIncomeLimit and copies the county's ratios into the FHA limits.
EntryOutcome enterConventionalTerms(Console& console, ProgramState& state);
EntryOutcome enterVaTerms(Console& console, ProgramState& state);
EntryOutcome enterFhaTerms(Console& console, ProgramState& state);
EntryOutcome enterChfaTerms(Console& console, ProgramState& state);

// The entry of the given programme.
EntryOutcome enterLoanTerms(Console& console, ProgramState& state, LoanType type);

}  // namespace pyrelkin
