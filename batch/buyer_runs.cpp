#include "batch/buyer_runs.hpp"

#include "closing/closing_cost_checks.hpp"
#include "closing/closing_cost_computation.hpp"
#include "qualification/qualification_checks.hpp"
#include "qualification/qualification_computation.hpp"
#include "reference/reference_loaders.hpp"
#include "state/crossings.hpp"
#include "state/limit_selection.hpp"

namespace pyrelkin {

ReferenceData loadOfficeData(const std::string& folder, const std::vector<LoanType>& programmes,
                             bool closingCosts) {
  bool va = closingCosts;
  bool fha = closingCosts;
  bool chfa = closingCosts;
  for (const LoanType type : programmes) {
    switch (programmeOf(type).limitSource) {
      case LimitSource::none:
        break;
      case LimitSource::vaFile:
        va = true;
        break;
      case LimitSource::fhaFile:
        fha = true;
        break;
      case LimitSource::chfaCountyTable:
        chfa = true;
        break;
    }
  }
  // The file that stops the run is named with the stop screen's error.
  auto fromFile = [](const char* file, auto load) {
    try {
      return load();
    } catch (const ProgramError& error) {
      throw OfficeFileError{file, error};
    }
  };
  ReferenceData reference;
  if (va) reference.va = fromFile(kVaLimitsFile, [&] { return loadVaLimits(folder); });
  if (fha) reference.fha = fromFile(kFhaLimitsFile, [&] { return loadFhaLimits(folder); });
  if (chfa) {
    reference.chfaCounties = fromFile(kChfaTableFile, [&] { return loadChfaCountyTable(folder); });
  }
  if (closingCosts) {
    reference.fixedClosingCosts =
        fromFile(kClosingCostsFile, [&] { return loadFixedClosingCosts(folder); });
  }
  return reference;
}

void qualifyBuyer(const BuyerRecord& buyer, LoanType type, const ReferenceData& reference,
                  QualificationOutcome& outcome) {
  const LoanProgramme& programme = programmeOf(type);
  const ProgrammeTerms& terms = buyer.terms[static_cast<std::size_t>(type)];
  outcome.type = type;
  outcome.refusal.clear();

  if (const auto missing = missingBuyerStatistics(buyer.buyer)) {
    outcome.refusal.assign(withoutMargins(*missing));
    return;
  }
  // The family test comes first: with more than four families the income is never tested.
  if (tooManyFamilies(programme, buyer.buyer)) {
    outcome.refusal.assign(withoutMargins(programme.familiesRefusal));
    return;
  }
  const bool countyTable = programme.limitSource == LimitSource::chfaCountyTable;
  if (countyTable) {
    if (aboveCountyIncomeLimit(buyer.buyer, reference.chfaCounties, terms.county)) {
      outcome.refusal.assign(withoutMargins(kCountyIncomeRefusalStart));
      outcome.refusal += ' ';
      outcome.refusal += chfaCountyName(terms.county);
      outcome.refusal += kCountyIncomeRefusalEnd;
      return;
    }
  }
  QualificationInput& input = outcome.input;
  input.type = type;
  input.buyer = buyer.buyer;
  input.terms = terms.terms;
  input.limits = limitsForRun(programme, reference, buyer.buyer, terms.county);
  // CHFA qualifies on the county's ratios, copied into the FHA ratios of this run's limits.
  if (countyTable) {
    copyCountyRatiosIntoFhaRatios(input.limits.fha, reference.chfaCounties, terms.county);
  }
  outcome.result = computeQualification(input);
}

void estimateClosingCosts(const BuyerRecord& buyer, const ReferenceData& reference,
                          ClosingOutcome& outcome) {
  const ClosingCostInputs& inputs = buyer.closing.inputs;
  outcome.refusal.clear();
  if (programmeOf(inputs.mortgageType).limit == ProgrammeLimit::countySalesPrice &&
      inputs.salesPrice > chfaSalesPriceLimitFor(reference.chfaCounties, buyer.closing.county)) {
    outcome.refusal.assign(kPriceAboveCountyLimitStart);
    outcome.refusal += chfaCountyName(buyer.closing.county);
    outcome.refusal += kPriceAboveCountyLimitEnd;
    return;
  }
  outcome.report.inputs = inputs;
  outcome.report.estimate =
      computeClosingCosts(inputs, reference.va, reference.fha, reference.fixedClosingCosts);
  outcome.report.fixed = reference.fixedClosingCosts;
}

}  // namespace pyrelkin
