#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/buyer_profile.hpp"
#include "state/loan_programme.hpp"
#include "state/loan_records.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The tests that refuse a qualification run before its terms are asked, and the limits a run
// reads, apart from the screens that show them: the entry screens and the buyer files both
// take them from here.

// Why a run is refused before its terms are asked, in the order the tests are made: the
// buyer statistics first (a term of years that some accepted rate, 1 % and more, can form a
// payment factor with: below 1 year none have been entered yet, a term too long even for 1 %
// leaves no rate that could be entered), then the families (FHA and CHFA lend on homes of at
// most four: with more the income is never tested), then the county's income limit (CHFA: the
// yearly salary above the county's yearly limit for the family's size, although the message
// speaks of monthly income; a salary equal to the limit passes).
enum class RunRefusal { noBuyerStatistics, paymentYearsTooLarge, tooManyFamilies, countyIncome };

// The first refusal of a run of the programme for the buyer, or nothing when the run goes on.
// Both faces take the order from here.
std::optional<RunRefusal> firstRunRefusal(const LoanProgramme& programme, const BuyerProfile& buyer,
                                          const ProgrammeLimits& limits);

// The refusal's line as its screen shows it, margins included; for the county's income limit
// with the county's name.
std::string refusalLine(RunRefusal refusal, const LoanProgramme& programme,
                        const ProgrammeLimits& limits);

// The limits of the programme's row, selected for the buyer (families in the home and
// family members) from the limits last read (limitsOf).
ProgrammeLimits limitsForRun(const LoanProgramme& programme, const ReferenceData& reference,
                             const BuyerProfile& buyer, std::optional<int> county);

}  // namespace pyrelkin
