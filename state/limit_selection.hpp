#pragma once

#include <optional>

#include "state/loan_programme.hpp"
#include "state/loan_records.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The limits a programme's rules select, free of any screen, read by meaning from the values
// last read of its limits file: its ratios, its cap (of the mortgage, from the row of the
// families in the home, or of the price), its no-down-payment maximum and its income limit
// (for the family members), where the file holds them. Of a file of county rows the county's
// row counts (before any county is chosen, none: every value 0). A count of families or
// members that is not whole uses the row of its whole part.
ProgrammeLimits limitsOf(const LoanProgramme& programme, const ReferenceData& reference,
                         float familiesInHome, float familyMembers, std::optional<int> county);

// The fixed closing costs last read.
FixedClosingCosts fixedClosingCostsOf(const ReferenceData& reference);

}  // namespace pyrelkin
