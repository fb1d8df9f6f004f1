// The subcommands' runs: the office's files once, then the buyers of the file one by one,
// each written out before the next is read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "batch/input_error.hpp"
#include "batch/record_source.hpp"
#include "batch/subcommands.hpp"
#include "console/stop/program_stop.hpp"
#include "reference/program_module.hpp"

namespace pyrelkin {

namespace {

// The input as messages name it.
std::string shownFileName(const BatchRun& run) {
  return run.file == "-" ? std::string("stdin") : shownText(run.file, 4096);
}

// "pyrelkin qualify: leads.csv:14: fha.interestRate: "0.5": INTEREST RATE CANNOT BE LESS THAN
// 1.00": the command, the place, the field, the value as read and the entry screen's words.
void tellInputError(std::FILE* err, std::string_view command, const BatchRun& run,
                    const InputError& error) {
  const std::string message = inputErrorText(shownFileName(run), error);
  std::fprintf(err, "pyrelkin %.*s: %s\n", static_cast<int>(command.size()), command.data(),
               message.c_str());
}

// The buyer file's descriptor, or -1 after telling why it cannot be opened (a folder cannot
// be read as a file either).
int openInput(std::string_view command, const BatchRun& run, int standardInput, std::FILE* err) {
  if (run.file == "-") return standardInput;
  const int descriptor = ::open(run.file.c_str(), O_RDONLY | O_CLOEXEC);
  int error = errno;
  struct stat status {};
  if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    error = EISDIR;
  } else if (descriptor >= 0) {
    return descriptor;
  }
  std::fprintf(err, "pyrelkin %.*s: %s: %s\n", static_cast<int>(command.size()), command.data(),
               shownFileName(run).c_str(), std::strerror(error));
  return -1;
}

// What every run does around its buyers: the office, the input, the statuses.
template <typename EachBuyer>
int runBuyers(std::string_view command, const BatchRun& run, const NeededGroups& needed,
              bool closingCosts, int input, int output, std::FILE* err, EachBuyer&& eachBuyer) {
  const int commandLength = static_cast<int>(command.size());
  // The file by its place in the office folder, then the stop screen's words.
  auto tellOfficeError = [&](const OfficeFileError& failed) {
    const std::string file = run.office == "."
                                 ? failed.file
                                 : (std::filesystem::path(run.office) / failed.file).string();
    std::fprintf(err, "pyrelkin %.*s: %s: %s\n", commandLength, command.data(),
                 shownText(file, 4096).c_str(), stopMessage(failed.error, kProgramModule).c_str());
    return exit_status::kNoInput;
  };
  OfficeData office(run.office);
  try {
    loadOfficeData(office, run.programmes, closingCosts);
  } catch (const OfficeFileError& failed) {
    return tellOfficeError(failed);
  }
  const int descriptor = openInput(command, run, input, err);
  if (descriptor < 0) return exit_status::kNoInput;

  OutputStream out(output);
  int status = exit_status::kDone;
  try {
    try {
      InputBuffer buffer(descriptor);
      const std::unique_ptr<RecordSource> records = openRecordSource(buffer, run.delimiter);
      FieldRecord record;
      BuyerRecord buyer;
      eachBuyer(office, out, [&]() -> const BuyerRecord* {
        if (!records->next(record)) return nullptr;
        takeBuyerRecord(record, needed, buyer);
        return &buyer;
      });
    } catch (const InputError& error) {
      // What was written so far is whole records; it goes out before the message.
      out.flush();
      tellInputError(err, command, run, error);
      status = exit_status::kDataError;
    } catch (const OfficeFileError& failed) {
      // A limits file first needed by this buyer.
      out.flush();
      status = tellOfficeError(failed);
    }
    out.flush();
  } catch (const OutputError& error) {
    std::fprintf(err, "pyrelkin %.*s: standard output: %s\n", commandLength, command.data(),
                 error.what());
    status = exit_status::kOutputError;
  }
  if (descriptor != input) ::close(descriptor);
  return status;
}

}  // namespace

int runQualify(const BatchRun& run, int input, int output, std::FILE* err) {
  NeededGroups needed{};
  needed[static_cast<std::size_t>(FieldGroup::buyer)] = Need::whole;
  for (const LoanType type : run.programmes) {
    needed[static_cast<std::size_t>(groupOf(type))] =
        run.defaultSet ? Need::whenComplete : Need::whole;
  }
  return runBuyers(kQualify, run, needed, false, input, output, err,
                   [&](OfficeData& office, OutputStream& out, auto nextBuyer) {
                     const ReferenceData& reference = office.reference();
                     const auto writer =
                         qualificationWriter(run.format, out, run.comparison, run.delimiter);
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
  needed[static_cast<std::size_t>(FieldGroup::closing)] = Need::whole;
  return runBuyers(kClosing, run, needed, true, input, output, err,
                   [&](OfficeData& office, OutputStream& out, auto nextBuyer) {
                     const auto writer = closingWriter(run.format, out, run.delimiter);
                     ClosingOutcome outcome;
                     while (const BuyerRecord* buyer = nextBuyer()) {
                       estimateClosingCosts(*buyer, office, outcome);
                       writer->write(*buyer, outcome);
                     }
                   });
}

}  // namespace pyrelkin
