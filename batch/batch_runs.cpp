// The subcommands' runs: the office's files once, then the buyers of the files one by one,
// each written out before the next is read. The same runs read a buyer file held in memory and
// write into memory, for callers that answer with the bytes instead of a stream.
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "batch/buyer_files.hpp"
#include "batch/input_error.hpp"
#include "batch/record_source.hpp"
#include "batch/subcommands.hpp"
#include "console/stop/program_stop.hpp"
#include "reference/program_module.hpp"

namespace pyrelkin {

namespace {

NeededGroups qualifyNeeds(const BatchRun& run) {
  NeededGroups needed{};
  needed[static_cast<std::size_t>(FieldGroup::buyer)] = Need::whole;
  for (const LoanType type : run.programmes) {
    needed[static_cast<std::size_t>(groupOf(type))] =
        run.defaultSet ? Need::whenComplete : Need::whole;
  }
  return needed;
}

NeededGroups closingNeeds() {
  NeededGroups needed{};
  needed[static_cast<std::size_t>(FieldGroup::closing)] = Need::whole;
  return needed;
}

// The office's files a run reads before its first buyer. Throws OfficeFileError.
void loadRunOffice(OfficeData& office, const BatchRun& run, Subcommand subcommand) {
  loadOfficeData(office, run.programmes, subcommand == Subcommand::closing);
}

// The buyers of records (nextRecord(FieldRecord&): false after the last), each run and written
// by its subcommand's writer into out as soon as it is read. Throws what reading throws
// (InputError, BuyerFileError), OfficeFileError for a limits file first needed by a buyer, and
// OutputError.
template <typename NextRecord>
void runRecords(const BatchRun& run, Subcommand subcommand, const ResultWriters& writers,
                OfficeData& office, OutputStream& out, NextRecord&& nextRecord) {
  FieldRecord record;
  BuyerRecord buyer;
  if (subcommand == Subcommand::qualify) {
    const NeededGroups needed = qualifyNeeds(run);
    const ReferenceData& reference = office.reference();
    const auto writer = writers.qualification(out);
    std::array<QualificationOutcome, kLoanTypeCount> outcomes;
    while (nextRecord(record)) {
      takeBuyerRecord(record, needed, buyer);
      std::size_t count = 0;
      for (const LoanType type : run.programmes) {
        qualifyBuyer(buyer, type, reference, outcomes[count++]);
      }
      writer->write(buyer, outcomes.data(), count);
    }
    return;
  }
  const NeededGroups needed = closingNeeds();
  const auto writer = writers.closing(out);
  ClosingOutcome outcome;
  while (nextRecord(record)) {
    takeBuyerRecord(record, needed, buyer);
    estimateClosingCosts(buyer, office, outcome);
    writer->write(buyer, outcome);
  }
}

// What every run from the command line does around its buyers: the office, the input, the
// statuses, the messages.
int runBuyers(std::string_view command, Subcommand subcommand, const BatchRun& run, int input,
              int output, std::FILE* err) {
  const int commandLength = static_cast<int>(command.size());
  // The file by its place in the office folder, then the stop screen's words.
  auto tellOfficeError = [&](const OfficeFileError& failed) {
    std::fprintf(err, "pyrelkin %.*s: %s\n", commandLength, command.data(),
                 officeErrorText(run.office, failed).c_str());
    return exit_status::kNoInput;
  };
  OfficeData office(run.office);
  try {
    loadRunOffice(office, run, subcommand);
  } catch (const OfficeFileError& failed) {
    return tellOfficeError(failed);
  }

  OutputStream out(output);
  int status = exit_status::kDone;
  BuyerFiles files(run.files, input, run.delimiter);
  try {
    try {
      runRecords(run, subcommand, standardWriters(run), office, out,
                 [&](FieldRecord& record) { return files.next(record); });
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

ResultWriters standardWriters(const BatchRun& run) {
  const OutputFormat format = run.format;
  const bool comparison = run.comparison;
  const char delimiter = run.delimiter;
  return ResultWriters{
      [=](OutputStream& out) { return qualificationWriter(format, out, comparison, delimiter); },
      [=](OutputStream& out) { return closingWriter(format, out, delimiter); },
  };
}

std::string officeStopMessage(const OfficeFileError& failed) {
  return stopMessage(failed.error, kProgramModule);
}

std::string officeErrorText(const std::string& officeFolder, const OfficeFileError& failed) {
  const std::string file = officeFolder == "."
                               ? failed.file
                               : (std::filesystem::path(officeFolder) / failed.file).string();
  return shownText(file, 4096) + ": " + officeStopMessage(failed);
}

int runQualify(const BatchRun& run, int input, int output, std::FILE* err) {
  return runBuyers(kQualify, Subcommand::qualify, run, input, output, err);
}

int runClosing(const BatchRun& run, int input, int output, std::FILE* err) {
  return runBuyers(kClosing, Subcommand::closing, run, input, output, err);
}

MemoryRun runInMemory(Subcommand subcommand, const BatchRun& run, const ResultWriters& writers,
                      std::string_view jsonFile, DataFileCache* files) {
  OfficeData office(run.office, files);
  std::string output;
  try {
    loadRunOffice(office, run, subcommand);
    OutputStream out(output);
    InputBuffer buffer(jsonFile);
    const auto records = openJsonRecordSource(buffer);
    runRecords(run, subcommand, writers, office, out,
               [&](FieldRecord& record) { return records->next(record); });
    out.flush();
  } catch (const InputError& error) {
    return error;
  } catch (const OfficeFileError& failed) {
    return failed;
  }
  return output;
}

bool chooseProgrammes(std::string_view name, BatchRun& run) {
  const bool all = name == kAllProgrammes;
  run.programmes.clear();
  for (const LoanProgramme& row : kLoanProgrammes) {
    if ((all && row.menuLetter != 0) || name == row.commandName) {
      run.programmes.push_back(row.type);
    }
  }
  run.comparison = all && run.format == OutputFormat::text;
  run.defaultSet = all;
  return !run.programmes.empty();
}

}  // namespace pyrelkin
