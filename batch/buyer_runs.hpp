#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/buyer_record.hpp"
#include "closing/closing_cost_report.hpp"
#include "console/stop/program_error.hpp"
#include "reference/data_file_cache.hpp"
#include "state/loan_records.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// An office data file that stopped a run: its name as the office keeps it ("VALIMITS.SEQ")
// and the error that would stop the interactive program.
struct OfficeFileError {
  std::string file;
  ProgramError error;
};

// The office's data files of a run of the command line, each read at most once, when the run
// first needs it. A missing or unreadable file throws OfficeFileError.
class OfficeData {
 public:
  // files: where a reader of many runs keeps the files it read, while they stay unchanged
  // (none: each is read from its file).
  explicit OfficeData(std::string folder, DataFileCache* files = nullptr)
      : folder_(std::move(folder)), files_(files) {}
  // The limits read so far, the file of that name read first unless it has been (no name:
  // nothing to read).
  const ReferenceData& with(std::string_view file);
  const ReferenceData& reference() const { return reference_; }

 private:
  std::string folder_;
  DataFileCache* files_;
  ReferenceData reference_;
  std::array<bool, kDataFileCount> read_{};
};

// The files a run reads before any buyer: the limits files of the programmes asked for, and
// for the closing costs CLOSINGS.SEQ; a closing-cost run reads the limits file of a mortgage
// type when its first buyer of that type comes (estimateClosingCosts).
void loadOfficeData(OfficeData& office, const std::vector<LoanType>& programmes, bool closingCosts);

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
// (FHA, CHFA), a salary above the county's income limit (CHFA). Needs buyer.hasBuyer; without
// the programme's terms (unfinished) the run is refused with what is missing.
void qualifyBuyer(const BuyerRecord& buyer, LoanType type, const ReferenceData& reference,
                  QualificationOutcome& outcome);

// One buyer's closing-cost run: refused when a CHFA price is above the county's limit (the
// first entry ends there), else the report's figures.
struct ClosingOutcome {
  std::string refusal;
  ClosingCostReport report;
};

void estimateClosingCosts(const BuyerRecord& buyer, OfficeData& office, ClosingOutcome& outcome);

}  // namespace pyrelkin
