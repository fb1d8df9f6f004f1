#pragma once

#include <optional>
#include <string_view>

#include "state/buyer_profile.hpp"
#include "state/entry_minimum.hpp"
#include "state/loan_programme.hpp"

namespace pyrelkin {

// What the entry screens of both activities accept, and how they word a refusal, apart from
// the screens: the screens ask again after the message, a buyer file is refused with it. Each
// check takes the value and gives its refusal, or nothing when the value is taken.

// Monthly insurance, taxes and income, each the annual figure divided by 12 in single precision.
void computeMonthlyFigures(BuyerProfile& buyer);

// The interest rate's refusals, the same in every entry: below 1, and so high (for the term)
// that the payment factor leaves single precision (paymentFactorFits).
inline constexpr std::string_view kInterestRateBelowOne =
    "    INTEREST RATE CANNOT BE LESS THAN 1.00";
inline constexpr std::string_view kInterestRateTooHigh = "    INTEREST RATE TOO HIGH";

// The lowest rate an entry accepts.
inline constexpr float kLowestRate = 1;

// Whether some accepted rate forms a payment factor with the term: below 1 year none does, and
// a term too long even for the lowest rate leaves no rate that could be entered.
bool admitsSomeRate(float paymentYears);

// The rate is tested against the term only when one is given: a buyer file's term that admits
// no rate at all refuses the run before any rate would be asked.
std::optional<std::string_view> refusalOfInterestRate(float rate,
                                                      std::optional<float> paymentYears);

// A programme's term as its entry asks it (not the county, which is chosen on its own screen):
// the interest rate against the buyer's years.
std::optional<std::string_view> refusalOfTerm(const AskedTerm& asked, float value,
                                              std::optional<float> paymentYears);

// FHA and CHFA lend on homes of at most four families.
inline constexpr float kMostFamilies = 4;

constexpr bool tooManyFamiliesFor(const LoanProgramme& programme, float families) {
  return programme.atMostFourFamilies && families > kMostFamilies;
}

}  // namespace pyrelkin
