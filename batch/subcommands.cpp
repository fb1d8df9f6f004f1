// The command line of the subcommands, parsed by CLI11.
#include "batch/subcommands.hpp"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "batch/input_error.hpp"
#include "batch/programme_names.hpp"
#include "batch/subcommand_names.hpp"

namespace pyrelkin {

namespace {

// What CLI11 says may quote the command line: each of its lines passes the filter of outside
// text (control characters as '?') before it reaches a terminal. False when the stream could not
// take it.
bool writeShown(std::FILE* stream, const std::string& text) {
  std::string shown;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    shown += shownText(line, line.size());
    if (end == std::string_view::npos) break;
    shown += '\n';
    rest.remove_prefix(end + 1);
  }
  std::fputs(shown.c_str(), stream);
  return std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

void addCommonOptions(CLI::App& command, BatchRun& run, std::string& format) {
  command.set_help_flag("-h,--help", "Show this help and exit");
  command.add_option("--office", run.office, "The office folder with the data files")
      ->type_name("DIR")
      ->default_str(".");
  command.add_option("--format", format, "Output: text (the printed copies), json or csv")
      ->check(CLI::IsMember({"text", "json", "csv"}))
      ->type_name("FORMAT")
      ->default_str("text");
  command.add_option("file", run.file, "Buyer file in JSON or CSV; - is standard input")
      ->type_name("FILE|-")
      ->default_str("-");
}

OutputFormat formatNamed(const std::string& name) {
  if (name == "json") return OutputFormat::json;
  if (name == "csv") return OutputFormat::csv;
  return OutputFormat::text;
}

}  // namespace

int runSubcommand(int argc, const char* const argv[]) {
  CLI::App app("Mortgage qualification and closing-cost estimates from buyer files.", "pyrelkin");
  app.require_subcommand(1, 1);
  app.set_help_flag();

  BatchRun qualifyRun;
  std::string qualifyFormat = "text";
  std::string programme = "all";
  CLI::App* qualify = app.add_subcommand(
      std::string(kQualify), "The mortgage each buyer qualifies for, programme by programme");
  qualify->add_option("--programme", programme, "conv, va, fha, chfa or all four")
      ->check(CLI::IsMember({"conv", "va", "fha", "chfa", "all"}))
      ->type_name("NAME")
      ->default_str("all");
  addCommonOptions(*qualify, qualifyRun, qualifyFormat);

  BatchRun closingRun;
  std::string closingFormat = "text";
  CLI::App* closing = app.add_subcommand(std::string(kClosing),
                                         "Each buyer's closing costs for the loan type given");
  addCommonOptions(*closing, closingRun, closingFormat);

  std::ostringstream said;
  std::ostringstream complained;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error, said, complained);
    errno = 0;
    if (!writeShown(stdout, said.str())) {
      // The help could not be written: said as a run's output error is, with its status.
      std::fprintf(stderr, "pyrelkin: standard output: %s\n", std::strerror(errno));
      return exit_status::kOutputError;
    }
    writeShown(stderr, complained.str());
    return status == 0 ? exit_status::kDone : exit_status::kUsage;
  }

  if (qualify->parsed()) {
    qualifyRun.format = formatNamed(qualifyFormat);
    for (const LoanType type : {LoanType::conv, LoanType::va, LoanType::fha, LoanType::chfa}) {
      if (programme == "all" || programme == programmeName(type)) {
        qualifyRun.programmes.push_back(type);
      }
    }
    qualifyRun.comparison = programme == "all" && qualifyRun.format == OutputFormat::text;
    return runQualify(qualifyRun, STDIN_FILENO, STDOUT_FILENO, stderr);
  }
  closingRun.format = formatNamed(closingFormat);
  return runClosing(closingRun, STDIN_FILENO, STDOUT_FILENO, stderr);
}

}  // namespace pyrelkin
