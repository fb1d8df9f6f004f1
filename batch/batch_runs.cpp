// The subcommands' runs: the office's files once, then the buyers of the files one by one,
// each written out before the next is read.
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "batch/buyer_files.hpp"
#include "batch/input_error.hpp"
#include "batch/subcommands.hpp"
#include "console/stop/program_stop.hpp"
#include "reference/program_module.hpp"

namespace pyrelkin {

namespace {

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

  OutputStream out(output);
  int status = exit_status::kDone;
  BuyerFiles files(run.files, input, run.delimiter);
  try {
    try {
      FieldRecord record;
      BuyerRecord buyer;
      eachBuyer(office, out, [&]() -> const BuyerRecord* {
        if (!files.next(record)) return nullptr;
        takeBuyerRecord(record, needed, buyer);
        return &buyer;
      });
    } catch (const InputError& error) {
      // What was written so far is whole records; it goes out before the message:
      // "pyrelkin qualify: leads.csv:14: fha.interestRate: "0.5": INTEREST RATE CANNOT BE LESS
      // THAN 1.00", the file, the place, the field, the value as read and the entry screen's
      // words.
      out.flush();
      std::fprintf(err, "pyrelkin %.*s: %s\n", commandLength, command.data(),
                   inputErrorText(files.shownName(), error).c_str());
      status = exit_status::kDataError;
    } catch (const BuyerFileError& failed) {
      out.flush();
      std::fprintf(err, "pyrelkin %.*s: %s: %s\n", commandLength, command.data(),
                   failed.file.c_str(), std::strerror(failed.error));
      status = exit_status::kNoInput;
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
