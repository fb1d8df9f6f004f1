#pragma once

#include <string>
#include <vector>

#include "batch/buyer_record.hpp"
#include "closing/closing_cost_report.hpp"
#include "console/stop/program_error.hpp"
#include "state/loan_records.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// An office data file that stopped a run: its name as the office keeps it ("VALIMITS.SEQ")
// and the error that would stop the interactive program.
struct OfficeFileError {
  std::string file;
  ProgramError error;
};

// The office's data files a run of the command line reads, each once, before any buyer: the
// limits of the programmes asked for, and for the closing costs every file (the loan type is
// each buyer's own). A missing or unreadable file throws OfficeFileError.
ReferenceData loadOfficeData(const std::string& folder, const std::vector<LoanType>& programmes,
                             bool closingCosts);

// One buyer's qualification run under one programme: refused (with the refusal screen's words,
// as the screen shows them) or computed from its input. The strings are reused from one buyer
// to the next.
struct QualificationOutcome {
  LoanType type = LoanType::conv;
  std::string refusal;  // empty when the run was computed
  QualificationInput input;
  QualificationResult result;
};

// The run the options menu would make for the buyer's figures and the programme's terms, with
// the same refusals in the same order: a term that admits no rate, more than four families
// (FHA, CHFA), a salary above the county's income limit (CHFA). Needs buyer.hasBuyer and the
// programme's terms.
void qualifyBuyer(const BuyerRecord& buyer, LoanType type, const ReferenceData& reference,
                  QualificationOutcome& outcome);

// One buyer's closing-cost run: refused when a CHFA price is above the county's limit (the
// first entry ends there), else the report's figures.
struct ClosingOutcome {
  std::string refusal;
  ClosingCostReport report;
};

void estimateClosingCosts(const BuyerRecord& buyer, const ReferenceData& reference,
                          ClosingOutcome& outcome);

}  // namespace pyrelkin
