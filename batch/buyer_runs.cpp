/*
 * Takes a buyer's checked record through the qualification and closing-cost computations.
 * loadOfficeData reads the files known to be needed before the first buyer; qualifyBuyer then
 * works from the loaded reference data alone, while estimateClosingCosts asks OfficeData for the
 * limits file of the buyer's own mortgage type. Both runs fill an outcome that is reused from
 * buyer to buyer, and an empty refusal is the sign that its figures were computed.
 */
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

const ReferenceData& OfficeData::with(std::string_view file) {
  const std::size_t index = dataFileIndex(file);
  // kNoDataFile is tested first, so it never serves as an index into read_.
  if (index == kNoDataFile || read_[index]) return reference_;
  try {
    if (files_ != nullptr) {
      reference_.of(file) = files_->read(dataFileNamed(file), folder_);
    } else {
      loadDataFile(file, reference_, folder_);
    }
  } catch (const ProgramError& error) {
    // The file that stops the run is named with the stop screen's error.
    throw OfficeFileError{std::string(file), error};
  }
  // Marked only once the read has gone through: a file that threw is tried again at the next call.
  read_[index] = true;
  return reference_;
}

void loadOfficeData(OfficeData& office, const std::vector<LoanType>& programmes,
                    bool closingCosts) {
  // In the order of the office's files.
  for (const DataFile& file : kDataFiles) {
    bool needed = closingCosts && file.name == kClosingCostsFile;
    for (const LoanType type : programmes) needed |= programmeOf(type).limitsFile == file.name;
    if (needed) office.with(file.name);
  }
}

void qualifyBuyer(const BuyerRecord& buyer, LoanType type, const ReferenceData& reference,
                  QualificationOutcome& outcome) {
  const LoanProgramme& programme = programmeOf(type);
  const ProgrammeTerms& terms = buyer.terms[static_cast<std::size_t>(type)];
  outcome.type = type;
  // Only the refusal is cleared: after a refused run, input and result may still hold an earlier
  // buyer's figures.
  outcome.refusal.clear();
  // Terms kept of a run that was not finished compute nothing; the record says what is missing.
  if (!buyer.hasTerms[static_cast<std::size_t>(type)]) {
    // An empty refusal would read as a computed run, so the record must give a reason for the
    // group it did not take.
    outcome.refusal = buyer.unfinished[static_cast<std::size_t>(groupOf(type))];
    return;
  }

  const ProgrammeLimits limits = limitsForRun(programme, reference, buyer.buyer, terms.county);
  if (const auto refusal = firstRunRefusal(programme, buyer.buyer, limits)) {
    outcome.refusal.assign(withoutMargins(refusalLine(*refusal, programme, limits)));
    return;
  }
  QualificationInput& input = outcome.input;
  input.type = type;
  input.buyer = buyer.buyer;
  input.terms = terms.terms;
  input.limits = limits;
  outcome.result = computeQualification(input);
}

void estimateClosingCosts(const BuyerRecord& buyer, OfficeData& office, ClosingOutcome& outcome) {
  const ClosingCostInputs& inputs = buyer.closing.inputs;
  const LoanProgramme& programme = programmeOf(inputs.mortgageType);
  const ReferenceData& reference = office.with(programme.limitsFile);
  const ProgrammeLimits limits = closingLimitsOf(inputs, reference, buyer.closing.county);
  outcome.refusal.clear();
  if (const auto refusal = refusalOfPriceAboveCountyLimit(inputs.mortgageType, inputs.salesPrice,
                                                          limits.cap, limits.countyName)) {
    outcome.refusal = *refusal;
    return;
  }
  outcome.report.inputs = inputs;
  // This run asks only for the limits file, so loadOfficeData must have been called with
  // closingCosts set for the fixed costs to be there.
  outcome.report.fixed = fixedClosingCostsOf(reference);
  outcome.report.estimate = computeClosingCosts(inputs, limits, outcome.report.fixed);
}

}  // namespace pyrelkin
