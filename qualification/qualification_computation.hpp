#pragma once

#include "state/loan_records.hpp"
#include "state/rules/payment_factor.hpp"

namespace pyrelkin {

// The qualification arithmetic, free of any screen. Every named figure is rounded to single
// precision when it is stored; inside one formula the arithmetic is done in double, left to
// right as the formula is written.

// Every figure of one run: the payments the programme's ratios allow, its mortgage insurance,
// the principal and interest left, the payment factor, the allowable mortgage, the monthly
// expenses of the report and what the buyer qualifies for under the programme's limit.
QualificationResult computeQualification(const QualificationInput& input);

// The monthly expenses of the report added in its order: taxes, insurance, the mortgage
// insurance of the result, child care, debt.
float totalMonthlyExpenses(const BuyerProfile& buyer, const LoanTerms& terms,
                           const QualificationResult& result);

// The ratios a run qualifies on, by the programme's ratio rule: its row's fixed ratios, the
// ratios entered with its terms, or those of its limits file. The computation, the scenario
// row and the side-by-side table all take them from here.
QualifyingRatios ratiosOf(const LoanProgramme& programme, const LoanTerms& terms,
                          const ProgrammeLimits& limits);

// What the buyer qualifies for under the outcome rules of the programme's limit.
QualifyingAmount qualifyingAmount(ProgrammeLimit limit, float allowableMortgage,
                                  const ProgrammeLimits& limits);

// Whether what the buyer qualifies for is a price, capped at the programme's sales price
// limit, rather than a mortgage (every other amount). The scenario row and the comparison of
// programmes both name it so.
bool qualifiesForPrice(const LoanProgramme& programme, const QualifyingAmount& qualifying);

}  // namespace pyrelkin
