#pragma once

#include <optional>
#include <string_view>

#include "state/buyer_profile.hpp"
#include "state/loan_programme.hpp"
#include "state/loan_records.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The tests that refuse a qualification run before its terms are asked, and the limits a run
// reads, apart from the screens that show them: the entry screens and the buyer files both
// take them from here.

// A run needs a term of years that some accepted rate (1 % and more) can form a payment factor
// with. Below 1 year no buyer statistics have been entered yet; a term too long even for 1 %
// leaves no rate that could be entered. The refusal's message, or nothing when the run goes on.
std::optional<std::string_view> missingBuyerStatistics(const BuyerProfile& buyer);

// FHA and CHFA lend on homes of at most four families.
bool tooManyFamilies(const LoanProgramme& programme, const BuyerProfile& buyer);

// CHFA: the yearly salary above the county's yearly income limit for the family's size,
// although the message speaks of monthly income; a salary equal to the limit passes.
bool aboveCountyIncomeLimit(const BuyerProfile& buyer, const ChfaCountyTable& table,
                            std::optional<int> county);

// The refusal's two texts, with the county's name between them (no blanks added).
inline constexpr std::string_view kCountyIncomeRefusalStart = " MONTHLY INCOME EXCEEDS LIMIT FOR ";
inline constexpr std::string_view kCountyIncomeRefusalEnd = " COUNTY";

// The limits of the programme's row, selected for the buyer from the limits last read (for
// CHFA, reference.fha holds the county's ratios by then: copyCountyRatiosIntoFhaRatios).
ProgrammeLimits limitsForRun(const LoanProgramme& programme, const ReferenceData& reference,
                             const BuyerProfile& buyer, std::optional<int> county);

}  // namespace pyrelkin
