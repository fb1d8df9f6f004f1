#include "qualification/loan_terms_entry.hpp"

#include <string_view>

#include "console/entry/prompted_entry.hpp"
#include "qualification/limit_selection.hpp"
#include "qualification/qualification_computation.hpp"

namespace pyrelkin {

namespace {

constexpr int kMostFamilies = 4;
constexpr std::string_view kPressReturn = "   PRESS RETURN OR ENTER TO CONTINUE";

void blankLines(Console& console, int count) {
  for (int i = 0; i < count; ++i) console.printLine();
}

// A refused value: the beep, an empty row and the message; the caller asks again.
void refuseValue(Console& console, std::string_view message) {
  console.beep();
  console.printLine();
  console.printLine(message);
}

// Asks until the value is 1 or more.
float askAtLeastOne(Console& console, std::string_view prompt, std::string_view refusal) {
  for (;;) {
    const float value = promptNumber(console, prompt);
    if (value >= 1) return value;
    refuseValue(console, refusal);
  }
}

// The interest rate: at least 1, and small enough that the payment factor of the buyer's term
// can be formed at single precision (beyond that every figure of the run would be meaningless).
float askInterestRate(Console& console, std::string_view prompt, float paymentYears) {
  for (;;) {
    const float rate = promptNumber(console, prompt);
    if (!(rate >= 1)) {
      refuseValue(console, "    INTEREST RATE CANNOT BE LESS THAN 1.00");
    } else if (!paymentFactorInRange(rate, paymentYears)) {
      refuseValue(console, "    INTEREST RATE TOO HIGH");
    } else {
      return rate;
    }
  }
}

// A refusal screen's ending: one key, a beep unless it was Enter, back to the options menu.
EntryOutcome refuseRun(Console& console) {
  console.waitForAnyKey();
  return EntryOutcome::refused;
}

// The buyer entry accepts no term below 1 year, so a term below 1 means that no buyer
// statistics have been entered yet. Without a term the payment factor cannot be formed, so
// the run is refused. Called right after the entry's first clearScreen.
// A term so long that not even the lowest accepted rate, 1 %, forms a payment factor would
// leave no interest rate to enter, and the rate prompt could never be left: such a run is
// refused the same way, pointing to the buyer statistics where the term is corrected.
bool buyerStatisticsMissing(Console& console, const ProgramState& state) {
  const float years = state.buyer.paymentYears;
  std::string_view message;
  if (!(years >= 1)) {
    message = "   ENTER THE BUYER STATISTICS FIRST (OPTIONS MENU A)";
  } else if (!paymentFactorInRange(1, years)) {
    message = "   MORTGAGE PAYMENT YEARS TOO LARGE (OPTIONS MENU A)";
  } else {
    return false;
  }
  blankLines(console, 3);
  console.printLine(message);
  console.printLine();
  console.printLine(kPressReturn);
  return true;
}

}  // namespace

EntryOutcome enterConventionalTerms(Console& console, ProgramState& state) {
  console.clearScreen();
  if (buyerStatisticsMissing(console, state)) return refuseRun(console);
  LoanTerms& terms = state.qualification.termsOf(LoanType::conv);
  blankLines(console, 3);
  terms.monthlyDebt = promptNumber(console, "    MONTHLY DEBT THAT EXCEEDS 10 MONTHS (CONV.)");
  terms.downPaymentPercent = askAtLeastOne(console, "    ESTIMATED CONV. DOWN PAYMENT (IN %)",
                                           "    CONV. DOWN PAYMENT CANNOT BE LESS THAN 1.00");
  terms.lowestRatio =
      askAtLeastOne(console, "    CONV. LOWEST QUALIFICATION RATIO (IN %)",
                    "    CONV. LOWEST QUALIFICATION RATIO CANNOT BE LESS THAN 1.00");
  // The lowest ratio need not be below the highest: the computation takes the smaller payment.
  terms.highestRatio =
      askAtLeastOne(console, "    CONV. HIGHEST QUALIFICATION RATIO (IN %)",
                    "    CONV. HIGHEST QUALIFICATION RATIO CANNOT BE LESS THAN 1.00");
  terms.interestRate =
      askInterestRate(console, "    CONV. INTEREST RATE (IN %)", state.buyer.paymentYears);
  return EntryOutcome::completed;
}

EntryOutcome enterVaTerms(Console& console, ProgramState& state) {
  console.clearScreen();
  if (buyerStatisticsMissing(console, state)) return refuseRun(console);
  LoanTerms& terms = state.qualification.termsOf(LoanType::va);
  blankLines(console, 3);
  terms.monthlyDebt = promptNumber(console, "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (VA)");
  terms.interestRate =
      askInterestRate(console, "    VA INTEREST RATE (IN %)", state.buyer.paymentYears);
  return EntryOutcome::completed;
}

EntryOutcome enterFhaTerms(Console& console, ProgramState& state) {
  console.clearScreen();
  if (buyerStatisticsMissing(console, state)) return refuseRun(console);
  blankLines(console, 3);
  if (state.buyer.familiesInHome > kMostFamilies) {
    console.printLine(" FHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES");
    console.printLine();
    console.printLine(kPressReturn);
    return refuseRun(console);
  }
  console.clearScreen();
  state.qualification.fhaMaximum = fhaMaximumFor(state.reference.fha, state.buyer.familiesInHome);
  blankLines(console, 3);
  LoanTerms& terms = state.qualification.termsOf(LoanType::fha);
  terms.monthlyDebt = promptNumber(console, "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (FHA)");
  terms.interestRate =
      askInterestRate(console, "    FHA INTEREST RATE (IN %)", state.buyer.paymentYears);
  return EntryOutcome::completed;
}

EntryOutcome enterChfaTerms(Console& console, ProgramState& state) {
  console.clearScreen();
  if (buyerStatisticsMissing(console, state)) return refuseRun(console);
  ReferenceData& reference = state.reference;
  QualificationData& q = state.qualification;
  q.chfaSalesPriceLimit = chfaSalesPriceLimitFor(reference.chfaCounties, reference.chfaCounty);
  blankLines(console, 2);
  // The family test comes first: with more than four families the income is never tested.
  if (state.buyer.familiesInHome > kMostFamilies) {
    console.printLine(" CFHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES");
    console.printLine();
    console.printLine(kPressReturn);
    return refuseRun(console);
  }
  console.clearScreen();
  q.chfaIncomeLimit =
      chfaIncomeLimitFor(reference.chfaCounties, reference.chfaCounty, state.buyer.familyMembers);
  reference.fha.lowestRatio = chfaLowRatioFor(reference.chfaCounties, reference.chfaCounty);
  reference.fha.highestRatio = chfaHighRatioFor(reference.chfaCounties, reference.chfaCounty);

  blankLines(console, 2);
  // The yearly salary against the yearly limit, although the message speaks of monthly income;
  // a salary equal to the limit passes.
  if (state.buyer.annualSalary > q.chfaIncomeLimit) {
    console.printText(" MONTHLY INCOME EXCEEDS LIMIT FOR ");
    console.printText(reference.chfaCountyName);
    console.printLine(" COUNTY");
    console.printLine();
    console.printLine("   Press the enter or return key to continue.");
    return refuseRun(console);
  }
  blankLines(console, 2);
  LoanTerms& terms = q.termsOf(LoanType::chfa);
  terms.monthlyDebt = promptNumber(console, "    MONTHLY DEBT THAT EXCEEDS 6 MONTHS (CFHA)");
  terms.interestRate =
      askInterestRate(console, "    CFHA INTEREST RATE (IN %)", state.buyer.paymentYears);
  return EntryOutcome::completed;
}

EntryOutcome enterLoanTerms(Console& console, ProgramState& state, LoanType type) {
  switch (type) {
    case LoanType::conv:
      return enterConventionalTerms(console, state);
    case LoanType::va:
      return enterVaTerms(console, state);
    case LoanType::fha:
      return enterFhaTerms(console, state);
    case LoanType::chfa:
      return enterChfaTerms(console, state);
  }
  return EntryOutcome::refused;
}

}  // namespace pyrelkin
