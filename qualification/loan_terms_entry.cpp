#include "qualification/loan_terms_entry.hpp"

#include <string_view>

#include "console/entry/prompted_entry.hpp"
#include "qualification/qualification_checks.hpp"
#include "state/crossings.hpp"
#include "state/entry_rules.hpp"
#include "state/rules/payment_factor.hpp"

namespace pyrelkin {

namespace {

constexpr std::string_view kPressReturn = "   PRESS RETURN OR ENTER TO CONTINUE";
constexpr std::string_view kPressEnter = "   Press the enter or return key to continue.";

void blankLines(Console& console, int count) {
  for (int i = 0; i < count; ++i) console.printLine();
}

// The interest rate: at least 1, and small enough that the payment factor of the buyer's term
// fits single precision (beyond that every figure of the run would be meaningless).
float askInterestRate(Console& console, std::string_view prompt, float paymentYears) {
  return askNumberUntil(console, prompt, [&](float rate) {
    switch (checkInterestRate(rate, paymentYears)) {
      case PaymentTermCheck::accepted:
        return false;
      case PaymentTermCheck::belowOne:
        refuseValue(console, kInterestRateBelowOne);
        break;
      case PaymentTermCheck::outOfRange:
        refuseValue(console, kInterestRateTooHigh);
        break;
    }
    return true;
  });
}

// A refusal screen: its message, an empty row and the key line; one key, a beep unless it was
// Enter, and back to the options menu.
std::nullopt_t refuseRun(Console& console, std::string_view message, std::string_view keyLine) {
  console.printLine(message);
  console.printLine();
  console.printLine(keyLine);
  console.waitForAnyKey();
  return std::nullopt;
}

// The CHFA test of the buyer's salary against the county's income limit for the family's
// size, on the screen of the questions. The county's ratios become the FHA ratios first, also
// when the salary is refused. Returns whether the run was refused.
bool refusedOnCountyIncome(Console& console, ProgramState& state, int blankRows) {
  ReferenceData& reference = state.reference;
  copyCountyRatiosIntoFhaRatios(reference.fha, reference.chfaCounties, state.chfaCounty);
  // The yearly salary against the yearly limit, although the message speaks of monthly income;
  // a salary equal to the limit passes. Either way two blank rows come first (the questions'
  // rows follow from the caller), so the first question stands on row 3.
  if (!aboveCountyIncomeLimit(state.buyer, reference.chfaCounties, state.chfaCounty)) return false;
  blankLines(console, blankRows);
  console.printText(kCountyIncomeRefusalStart);
  console.printText(chfaCountyName(state.chfaCounty));
  refuseRun(console, kCountyIncomeRefusalEnd, kPressEnter);
  return true;
}

// The questions of the programme's row.
LoanTerms askTerms(Console& console, const LoanProgramme& programme, float paymentYears) {
  LoanTerms terms;
  terms.monthlyDebt = promptNumber(console, programme.debtPrompt);
  if (programme.asksDownPaymentAndRatios) {
    terms.downPaymentPercent =
        askAtLeastOne(console, programme.downPaymentPrompt, programme.downPaymentRefusal);
    terms.lowestRatio =
        askAtLeastOne(console, programme.lowestRatioPrompt, programme.lowestRatioRefusal);
    // The lowest ratio need not be below the highest: the computation takes the smaller payment.
    terms.highestRatio =
        askAtLeastOne(console, programme.highestRatioPrompt, programme.highestRatioRefusal);
  }
  terms.interestRate = askInterestRate(console, programme.ratePrompt, paymentYears);
  return terms;
}

}  // namespace

std::optional<QualificationInput> enterLoanTerms(Console& console, ProgramState& state,
                                                 LoanType type) {
  const LoanProgramme& programme = programmeOf(type);
  console.clearScreen();
  if (const auto missing = missingBuyerStatistics(state.buyer)) {
    blankLines(console, 3);
    return refuseRun(console, *missing, kPressReturn);
  }
  const int blankRows = programme.blankRowsBeforeQuestions;
  blankLines(console, blankRows);
  if (programme.atMostFourFamilies) {
    // The family test comes first: with more than four families the income is never tested.
    if (tooManyFamilies(programme, state.buyer)) {
      return refuseRun(console, programme.familiesRefusal, kPressReturn);
    }
    // The questions follow on a screen of their own.
    console.clearScreen();
    if (programme.limitSource == LimitSource::chfaCountyTable &&
        refusedOnCountyIncome(console, state, blankRows)) {
      return std::nullopt;
    }
    blankLines(console, blankRows);
  }
  QualificationInput input;
  input.type = type;
  input.buyer = state.buyer;
  input.limits = limitsForRun(programme, state.reference, state.buyer, state.chfaCounty);
  input.terms = askTerms(console, programme, state.buyer.paymentYears);
  return input;
}

}  // namespace pyrelkin
