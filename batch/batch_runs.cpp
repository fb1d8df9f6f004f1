// The subcommands' runs: the office's files once, then the buyers of the file one by one,
// each written out before the next is read.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "batch/input_error.hpp"
#include "batch/record_source.hpp"
#include "batch/subcommands.hpp"
#include "console/stop/program_stop.hpp"

namespace pyrelkin {

namespace {

// The input as messages name it.
std::string shownFileName(const BatchRun& run) {
  return run.file == "-" ? std::string("stdin") : shownText(run.file, 4096);
}

void tellInputError(std::FILE* err, const BatchRun& run, const InputError& error) {
  std::string message = shownFileName(run);
  // Appended piece by piece: GCC 12 at -O3 takes ":" + std::to_string(...) for an overlapping
  // copy (a false -Wrestrict of GCC 12).
  if (error.line() > 0) (message += ':') += std::to_string(error.line());
  message += ": ";
  if (!error.field().empty()) message += error.field() + ": ";
  message += error.what();
  std::fprintf(err, "%s\n", message.c_str());
}

// The buyer file's descriptor, or -1 after telling why it cannot be opened.
int openInput(const BatchRun& run, int standardInput, std::FILE* err) {
  if (run.file == "-") return standardInput;
  const int descriptor = ::open(run.file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    std::fprintf(err, "pyrelkin: %s: %s\n", shownFileName(run).c_str(), std::strerror(errno));
  }
  return descriptor;
}

// What every run does around its buyers: the office, the input, the statuses.
template <typename EachBuyer>
int runBuyers(const BatchRun& run, const NeededGroups& needed, bool closingCosts, int input,
              int output, std::FILE* err, EachBuyer&& eachBuyer) {
  ReferenceData reference;
  try {
    reference = loadOfficeData(run.office, run.programmes, closingCosts);
  } catch (const ProgramError& error) {
    std::fprintf(err, "pyrelkin: office folder %s: %s\n", shownText(run.office, 4096).c_str(),
                 stopMessage(error).c_str());
    return exit_status::kNoInput;
  }
  const int descriptor = openInput(run, input, err);
  if (descriptor < 0) return exit_status::kNoInput;

  OutputStream out(output);
  int status = exit_status::kDone;
  try {
    try {
      InputBuffer buffer(descriptor);
      const std::unique_ptr<RecordSource> records = openRecordSource(buffer);
      FieldRecord record;
      BuyerRecord buyer;
      eachBuyer(reference, out, [&]() -> const BuyerRecord* {
        if (!records->next(record)) return nullptr;
        takeBuyerRecord(record, needed, buyer);
        return &buyer;
      });
    } catch (const InputError& error) {
      // What was written so far is whole records; it goes out before the message.
      out.flush();
      tellInputError(err, run, error);
      status = exit_status::kDataError;
    }
    out.flush();
  } catch (const OutputError& error) {
    std::fprintf(err, "pyrelkin: standard output: %s\n", error.what());
    status = exit_status::kOutputError;
  }
  if (descriptor != input) ::close(descriptor);
  return status;
}

}  // namespace

int runQualify(const BatchRun& run, int input, int output, std::FILE* err) {
  NeededGroups needed{};
  needed[static_cast<std::size_t>(FieldGroup::buyer)] = true;
  for (const LoanType type : run.programmes) needed[static_cast<std::size_t>(groupOf(type))] = true;
  return runBuyers(run, needed, false, input, output, err,
                   [&](const ReferenceData& reference, OutputStream& out, auto nextBuyer) {
                     const auto writer = qualificationWriter(run.format, out, run.comparison);
                     std::array<QualificationOutcome, kLoanTypeCount> outcomes;
                     while (const BuyerRecord* buyer = nextBuyer()) {
                       std::size_t count = 0;
                       for (const LoanType type : run.programmes) {
                         qualifyBuyer(*buyer, type, reference, outcomes[count++]);
                       }
                       writer->write(*buyer, outcomes.data(), count);
                     }
                   });
}

int runClosing(const BatchRun& run, int input, int output, std::FILE* err) {
  NeededGroups needed{};
  needed[static_cast<std::size_t>(FieldGroup::closing)] = true;
  return runBuyers(run, needed, true, input, output, err,
                   [&](const ReferenceData& reference, OutputStream& out, auto nextBuyer) {
                     const auto writer = closingWriter(run.format, out);
                     ClosingOutcome outcome;
                     while (const BuyerRecord* buyer = nextBuyer()) {
                       estimateClosingCosts(*buyer, reference, outcome);
                       writer->write(*buyer, outcome);
                     }
                   });
}

}  // namespace pyrelkin
