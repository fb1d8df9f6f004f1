#include "batch/buyer_runs.hpp"

#include <array>
#include <cstddef>

#include "closing/closing_cost_checks.hpp"
#include "closing/closing_cost_computation.hpp"
#include "qualification/qualification_checks.hpp"
#include "qualification/qualification_computation.hpp"
#include "reference/reference_loaders.hpp"
#include "state/limit_selection.hpp"

namespace pyrelkin {

ReferenceData loadOfficeData(const std::string& folder, const std::vector<LoanType>& programmes,
                             bool closingCosts) {
  // Each file once, in the order of LimitSource; a closing-cost run may be of any programme.
  std::array<bool, kLimitSourceCount> read{};
  for (const LoanProgramme& programme : kLoanProgrammes) {
    if (closingCosts) read[static_cast<std::size_t>(programme.limitSource)] = true;
  }
  for (const LoanType type : programmes) {
    read[static_cast<std::size_t>(programmeOf(type).limitSource)] = true;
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
  for (std::size_t file = 0; file < read.size(); ++file) {
    if (!read[file]) continue;
    const auto source = static_cast<LimitSource>(file);
    fromFile(limitsFileName(source), [&] {
      readLimitsFile(source, reference, folder);
      return 0;
    });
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

  if (const auto refusal =
          firstRunRefusal(programme, buyer.buyer, reference.chfaCounties, terms.county)) {
    outcome.refusal.assign(withoutMargins(refusalLine(*refusal, programme, terms.county)));
    return;
  }
  QualificationInput& input = outcome.input;
  input.type = type;
  input.buyer = buyer.buyer;
  input.terms = terms.terms;
  input.limits = limitsForRun(programme, reference, buyer.buyer, terms.county);
  outcome.result = computeQualification(input);
}

void estimateClosingCosts(const BuyerRecord& buyer, const ReferenceData& reference,
                          ClosingOutcome& outcome) {
  const ClosingCostInputs& inputs = buyer.closing.inputs;
  outcome.refusal.clear();
  if (const auto refusal = refusalOfPriceAboveCountyLimit(
          inputs.mortgageType, inputs.salesPrice,
          chfaSalesPriceLimitFor(reference.chfaCounties, buyer.closing.county),
          chfaCountyName(buyer.closing.county))) {
    outcome.refusal = *refusal;
    return;
  }
  outcome.report.inputs = inputs;
  outcome.report.estimate =
      computeClosingCosts(inputs, reference.va, reference.fha, reference.fixedClosingCosts);
  outcome.report.fixed = reference.fixedClosingCosts;
}

}  // namespace pyrelkin
