#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/buyer_runs.hpp"
#include "batch/input_error.hpp"
#include "batch/result_writers.hpp"
#include "state/loan_programme.hpp"

namespace pyrelkin {

// The exit statuses of the subcommands, as the BSD sysexits name them.
namespace exit_status {
inline constexpr int kDone = 0;
inline constexpr int kUsage = 2;
inline constexpr int kDataError = 65;    // a buyer file that cannot be taken
inline constexpr int kNoInput = 66;      // an office file (or the buyer file) missing or unreadable
inline constexpr int kOutputError = 74;  // the output cannot be written
}  // namespace exit_status

// What one run of a subcommand reads and writes.
struct BatchRun {
  std::string office = ".";
  std::vector<LoanType> programmes;  // qualify: the programmes asked for, in their order
  bool comparison = false;           // qualify --programme all --format text
  // qualify --programme all: a programme whose terms are unfinished is a refused record of the
  // buyer; a programme named alone must have them whole.
  bool defaultSet = false;
  OutputFormat format = OutputFormat::text;
  char delimiter = ',';                    // between CSV cells, read and written: ',', ';' or a tab
  std::vector<std::string> files = {"-"};  // read in order as one list; "-": standard input
};

// --programme's word for the programmes run by default, those of the options menu.
inline constexpr std::string_view kAllProgrammes = "all";

// The programmes of a qualify run for --programme's word in lower case (a programme's command
// name, or kAllProgrammes for the default set with, in text, the table comparing them), as
// run.format asks; false for a word that names none.
bool chooseProgrammes(std::string_view name, BatchRun& run);

// `qualify` and `closing`: the buyers of the files, one after another, each with the same rules
// and the same computations as the menus. Messages go to err. Returns the exit status.
int runQualify(const BatchRun& run, int input, int output, std::FILE* err);
int runClosing(const BatchRun& run, int input, int output, std::FILE* err);

// The subcommands by name, as the command line gives them.
enum class Subcommand { qualify, closing };
inline constexpr std::string_view kQualify = "qualify";
inline constexpr std::string_view kClosing = "closing";

// One subcommand's run, as the command line asks for it.
struct SubcommandRun {
  Subcommand subcommand;
  BatchRun run;
};

// Runs it on the descriptors given; messages go to err. Returns the exit status.
int runSubcommand(const SubcommandRun& asked, int input, int output, std::FILE* err);

// The writers a run writes its buyers with, one for each subcommand, made over its output.
struct ResultWriters {
  std::function<std::unique_ptr<QualificationWriter>(OutputStream&)> qualification;
  std::function<std::unique_ptr<ClosingWriter>(OutputStream&)> closing;
};
// Those of run.format, as the command line writes them.
ResultWriters standardWriters(const BatchRun& run);

// What a run over a buyer file in memory gives: the whole output, or what stopped it, and then
// nothing of the output (a buyer file's fault, or an office data file's).
using MemoryRun = std::variant<std::string, InputError, OfficeFileError>;

// The subcommand's run over one JSON buyer file held in memory (run.files is not read): the
// same office files, records, rules and writers as from the command line. The office's files
// are read through files, where it keeps those that stay unchanged (none: each is read).
MemoryRun runInMemory(Subcommand subcommand, const BatchRun& run, const ResultWriters& writers,
                      std::string_view jsonFile, DataFileCache* files = nullptr);

// The stop screen's message for an office file that stopped a run ("File not found in module
// PYRELKIN at address 2B00:0110"), and the message's text after the command's name: the file
// by its place in the office folder, then that message.
std::string officeStopMessage(const OfficeFileError& failed);
std::string officeErrorText(const std::string& officeFolder, const OfficeFileError& failed);

}  // namespace pyrelkin
