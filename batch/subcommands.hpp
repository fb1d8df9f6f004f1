#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace pyrelkin
