#include "qualification/loan_terms_entry.hpp"

#include <string>
#include <string_view>

#include "console/entry/prompted_entry.hpp"
#include "qualification/qualification_checks.hpp"
#include "state/entry_rules.hpp"

namespace pyrelkin {

namespace {

void blankLines(Console& console, int count) {
  for (int i = 0; i < count; ++i) console.printLine();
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

// A term accepted, kept at once with the run's terms so far. The run's kept terms start as
// those taken up from a file and not yet accepted again, so none of them is lost before it is.
void keepTerm(ProgramState& state, LoanType type, std::size_t place, float LoanTerms::*field,
              float value) {
  const auto index = static_cast<std::size_t>(type);
  std::optional<TermsInEntry>& kept = state.termsInEntry[index];
  if (!kept) {
    kept = TermsInEntry{state.lastTerms[index].value_or(LoanTerms{}), {}};
    for (std::size_t i = 0; i < kMostTermsAsked; ++i) {
      kept->given[i] = !state.shownAgain.terms[index][i].empty();
    }
  }
  kept->terms.*field = value;
  kept->given[place] = true;
  state.shownAgain.terms[index][place].clear();
  keepState(state);
}

// The terms of the programme's row, in its order, each asked until its rule takes it (the
// interest rate against the buyer's term), each starting with its figure taken up from a file
// until that is accepted. The county was chosen with the limits.
LoanTerms askTerms(Console& console, ProgramState& state, const LoanProgramme& programme) {
  const float paymentYears = state.buyer.paymentYears;
  const auto index = static_cast<std::size_t>(programme.type);
  LoanTerms terms;
  for (std::size_t place = 0; place < programme.terms.size(); ++place) {
    const AskedTerm& asked = programme.terms[place];
    if (asked.term->field == nullptr) continue;
    terms.*asked.term->field = askNumberUntil(
        console, asked.prompt,
        [&](float value) {
          const auto refusal = refusalOfTerm(asked, value, paymentYears);
          if (refusal) refuseValue(console, *refusal);
          return refusal.has_value();
        },
        state.shownAgain.terms[index][place]);
    keepTerm(state, programme.type, place, asked.term->field, terms.*asked.term->field);
  }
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
  input.terms = askTerms(console, state, programme);
  return input;
}

}  // namespace pyrelkin
