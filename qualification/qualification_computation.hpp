#pragma once

#include "state/figures.hpp"
#include "state/loan_records.hpp"
#include "state/program_state.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// The qualification arithmetic, free of any screen. Every named figure is rounded to single
// precision when it is stored; inside one formula the arithmetic is done in double, left to
// right as the formula is written.

// The monthly payment that repays 1000 dollars at rate percent a year over years, rounded to
// cents. The monthly rate i, the number of payments n, (1 + i)^n * i, (1 + i)^n - 1 and the
// unrounded payment are each stored at single precision before the next step uses them.
// years must be above 0 (a term of 0 leaves nothing to divide by).
float paymentPerThousand(float rate, float years);

// Whether (1 + i)^n and (1 + i)^n * i stay within single precision for this rate and term, so
// that paymentPerThousand gives a meaningful factor. A rate beyond that is refused at entry.
bool paymentFactorInRange(float rate, float years);

// The figures of one qualification run of the given programme. VA reads va.qualificationRatio,
// FHA and CHFA fha.lowestRatio and fha.highestRatio (for CHFA the county's ratios copied there).
// totalMonthlyExpenses is left 0: the report works it out when it prints the expenses.
QualificationResult computeQualification(LoanType type, const BuyerProfile& buyer,
                                         const LoanTerms& terms, const VaLimits& va,
                                         const FhaLimits& fha);

// Fills state.qualification.result for the given programme from the state's figures.
void computeQualification(ProgramState& state, LoanType type);

// The monthly expenses of the report added in its order: taxes, insurance, the mortgage
// insurance (25 or 0 for CONV, 40 for FHA and CHFA, none for VA), child care, debt.
float totalMonthlyExpenses(LoanType type, const BuyerProfile& buyer, const LoanTerms& terms,
                           const QualificationResult& result);

// What the buyer qualifies for under the outcome rules. aboveLimit is true when
// allowableMortgage is strictly greater than the programme's limit: for VA the no-down-payment
// maximum (the buyer then needs a minimal down payment, and amount stays allowableMortgage),
// for FHA fhaMaximum and for CHFA the sales price limit (amount is then that limit). CONV has
// no limit.
struct QualifyingAmount {
  float amount = 0;
  bool aboveLimit = false;
};

QualifyingAmount qualifyingAmount(LoanType type, float allowableMortgage, const VaLimits& va,
                                  float fhaMaximum, float chfaSalesPriceLimit);
QualifyingAmount qualifyingAmount(LoanType type, const ProgramState& state);

}  // namespace pyrelkin
