#include "qualification/loan_terms_entry.hpp"

#include <string>
#include <string_view>

#include "console/entry/prompted_entry.hpp"
#include "qualification/qualification_checks.hpp"
#include "state/entry_rules.hpp"
#include "state/rules/payment_factor.hpp"

namespace pyrelkin {

namespace {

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
  const ProgrammeLimits limits =
      limitsForRun(programme, state.reference, state.buyer, state.chfaCounty);
  const std::optional<RunRefusal> refusal = firstRunRefusal(programme, state.buyer, limits);
  auto refusalText = [&] { return refusalLine(*refusal, programme, limits); };
  console.clearScreen();
  if (refusal == RunRefusal::noBuyerStatistics || refusal == RunRefusal::paymentYearsTooLarge) {
    blankLines(console, 3);
    return refuseRun(console, refusalText(), kPressReturnToContinue);
  }
  const int blankRows = programme.blankRowsBeforeQuestions;
  blankLines(console, blankRows);
  if (programme.atMostFourFamilies) {
    if (refusal == RunRefusal::tooManyFamilies) {
      return refuseRun(console, refusalText(), kPressReturnToContinue);
    }
    // The questions follow on a screen of their own.
    console.clearScreen();
    // Either way the blank rows come first, so the first question stands where it does on
    // the other programmes' screens.
    blankLines(console, blankRows);
  }
  if (refusal == RunRefusal::countyIncome)
    return refuseRun(console, refusalText(), kPressEnterToContinue);
  QualificationInput input;
  input.type = type;
  input.buyer = state.buyer;
  input.limits = limits;
  input.terms = askTerms(console, programme, state.buyer.paymentYears);
  return input;
}

}  // namespace pyrelkin
