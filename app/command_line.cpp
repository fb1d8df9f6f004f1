// The whole command line, parsed by CLI11: the interactive program's --help and --version and
// the subcommands' options.
#include "app/command_line.hpp"

#include <CLI/CLI.hpp>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "console/outside_text.hpp"
#include "state/data_files.hpp"
#include "state/loan_programme.hpp"

#ifndef PYRELKIN_VERSION
#error "PYRELKIN_VERSION comes from the build (pyrelkin_defaults)"
#endif
#ifndef PYRELKIN_SAMPLE_OFFICE
#error "PYRELKIN_SAMPLE_OFFICE comes from the build (pyrelkin_defaults)"
#endif

namespace pyrelkin {
namespace {

// How many characters of a refused argument are shown.
constexpr std::size_t kShownArgumentLength = 4096;

// An argument as a message shows it: through the filter of outside text, its control
// characters as '?', so that nothing typed on the command line acts on the terminal.
std::string shownArgument(std::string_view text) {
  return utf8TextFrom(text, kShownArgumentLength, ControlCharacters::marked);
}

// What CLI11 says may quote the command line: each of its lines passes the filter of outside
// text before it reaches a terminal. False when the stream could not take it.
bool writeShown(std::FILE* stream, const std::string& text) {
  std::string shown;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    shown += utf8TextFrom(line, line.size(), ControlCharacters::marked);
    if (end == std::string_view::npos) break;
    shown += '\n';
    rest.remove_prefix(end + 1);
  }
  std::fputs(shown.c_str(), stream);
  return std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

// The status of an answer written on out: 0, or, when out could not take it (a full disk, a
// closed descriptor), the error said on err and status 74, as the subcommands end then.
int answerWritten(std::FILE* out, std::FILE* err) {
  errno = 0;
  if (std::fflush(out) == 0 && std::ferror(out) == 0) return exit_status::kDone;
  std::fprintf(err, "pyrelkin: standard output: %s\n", std::strerror(errno));
  std::fflush(err);
  return exit_status::kOutputError;
}

// What a subcommand's --help says after its options: examples, the exit statuses and where
// the whole story is.
std::string helpFooter(std::string_view examples) {
  std::string footer = "\nExamples:\n";
  footer += examples;
  footer +=
      "\nExit status:\n"
      "  0   done (a buyer refused by a programme's rules is a result)\n"
      "  2   a command line it cannot take\n"
      "  65  a buyer file it cannot take: the message names the file, the line, the\n"
      "      field and the value\n"
      "  66  an office data file or the buyer file missing or unreadable\n"
      "  74  the output cannot be written\n"
      "\nThe fields of a buyer file and of the outputs, with their units: man pyrelkin\n";
  return footer;
}

// The options-menu letters of the programmes, first to last: "B to E".
std::string menuLetters() {
  std::string first;
  std::string last;
  for (const LoanProgramme& row : kLoanProgrammes) {
    if (row.menuLetter == 0) continue;
    if (first.empty()) first = row.menuLetter;
    last = row.menuLetter;
  }
  return first + " to " + last;
}

std::string qualifyExamples() {
  return "  pyrelkin qualify buyer.json               the copies menus " + menuLetters() +
         " print\n"
         "  pyrelkin qualify --programme fha buyer.json | lp\n"
         "  pyrelkin qualify --format csv buyers.csv > leads.csv\n";
}
constexpr std::string_view kClosingExamples =
    "  pyrelkin closing buyer.json               the copy menu F prints\n"
    "  pyrelkin closing --format json < buyer.json\n"
    "  pyrelkin closing --office /srv/office --format csv buyers.csv\n";

void addCommonOptions(CLI::App& command, BatchRun& run, std::string& format) {
  command.set_help_flag("-h,--help", "Show this help and exit");
  command.set_version_flag("--version", "pyrelkin " + programVersion(),
                           "Show the version and exit");
  command.add_option("--office", run.office, "The office folder with the data files")
      ->type_name("DIR")
      ->default_str(".");
  command.add_option("--format", format, "Output: text (the printed copies), json or csv")
      ->check(CLI::IsMember({"text", "json", "csv"}))
      ->type_name("FORMAT")
      ->default_str("text");
  // A spreadsheet saved where the decimal sign is a comma separates its cells with ';'.
  command
      .add_option_function<std::string>(
          "--delimiter",
          [&run](const std::string& name) { run.delimiter = name == "tab" ? '\t' : name[0]; },
          "Between CSV cells, read and written")
      ->transform(
          // A tab typed as itself or as \t is the word for it.
          [](std::string name) { return name == "\t" || name == "\\t" ? "tab" : name; }, "", "tab")
      ->check(CLI::IsMember({",", ";", "tab"}).description(""))
      ->type_name("{,|;|tab}")
      ->default_str(",");
  command.add_option("file", run.file, "Buyer file in JSON or CSV; - is standard input")
      ->type_name("FILE|-")
      ->default_str("-");
}

// --programme's word for the programmes run by default, those of the options menu.
constexpr std::string_view kAllProgrammes = "all";
// How the help counts them ("all four").
constexpr std::array<std::string_view, 10> kCountWords = {"",     "one", "two",   "three", "four",
                                                          "five", "six", "seven", "eight", "nine"};
static_assert(kMenuProgrammeCount < kCountWords.size());
std::string allOfThem() { return "all " + std::string(kCountWords[kMenuProgrammeCount]); }

// The office's data files, listed: "VALIMITS.SEQ, ..., CFHARRAY.SEQ and CLOSINGS.SEQ".
std::string dataFileList() {
  std::string list;
  for (std::size_t i = 0; i < kDataFileCount; ++i) {
    if (i > 0) list += i + 1 == kDataFileCount ? " and " : ", ";
    list += kDataFiles[i].name;
  }
  return list;
}

// A paragraph broken between words into lines of at most width characters.
std::string wrapped(std::string_view paragraph, std::size_t width) {
  std::string text;
  std::size_t lineLength = 0;
  while (!paragraph.empty()) {
    const std::size_t end = paragraph.find(' ');
    const std::string_view word = paragraph.substr(0, end);
    if (lineLength > 0 && lineLength + 1 + word.size() > width) {
      text += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      text += ' ';
      ++lineLength;
    }
    text += word;
    lineLength += word.size();
    if (end == std::string_view::npos) break;
    paragraph.remove_prefix(end + 1);
  }
  return text + '\n';
}

// The first argument of a subcommand's command line that looks like an option and is none of
// its options, with a suggestion when it is the start of one ("--program": "--programme"). The
// parser itself would take it for the buyer file's place and name the arguments after it.
std::optional<std::string> unknownOption(const CLI::App& command, int argc,
                                         const char* const argv[]) {
  bool valueNext = false;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (valueNext) {
      valueNext = false;
      continue;
    }
    if (argument == "--") break;
    if (argument.size() < 2 || argument[0] != '-') continue;
    const std::string name = argument.substr(0, argument.find('='));
    const auto options =
        command.get_options([&](const CLI::Option* option) { return option->check_name(name); });
    if (!options.empty()) {
      valueNext = name == argument && options.front()->get_type_size() != 0;
      continue;
    }
    std::string said = "unknown option '" + shownArgument(name) + "'";
    for (const CLI::Option* option : command.get_options()) {
      for (const std::string& known : option->get_lnames()) {
        const std::string full = "--" + known;
        if (name.size() > 2 && full.rfind(name, 0) == 0) said += " (did you mean " + full + "?)";
      }
    }
    return said;
  }
  return std::nullopt;
}

OutputFormat formatNamed(const std::string& name) {
  if (name == "json") return OutputFormat::json;
  if (name == "csv") return OutputFormat::csv;
  return OutputFormat::text;
}

// The interactive program's answer: its usage or version for "--help", "-h" or "--version"
// alone, else the refusal that names the first argument not understood alone.
Answered answerAlone(int argc, const char* const argv[], std::size_t helps, std::size_t versions,
                     bool parsed, std::FILE* out, std::FILE* err) {
  if (parsed && argc == 2 && helps == 1) {
    std::fputs(usageText().c_str(), out);
    return {answerWritten(out, err)};
  }
  if (parsed && argc == 2 && versions == 1) {
    std::fprintf(out, "pyrelkin %s\n", programVersion().c_str());
    return {answerWritten(out, err)};
  }
  const std::string_view first = argv[1];
  const bool alone = first == "--help" || first == "-h" || first == "--version";
  const std::string_view refused = alone ? argv[2] : first;
  std::fprintf(err, "pyrelkin: unrecognised argument: %s\n\n%s", shownArgument(refused).c_str(),
               usageText().c_str());
  std::fflush(err);
  return {2};
}

}  // namespace

std::string programVersion() { return PYRELKIN_VERSION; }

std::string usageText() {
  std::string programmes;
  for (const LoanProgramme& row : kLoanProgrammes) programmes += std::string(row.commandName) + '|';
  programmes += kAllProgrammes;
  // Every line within 80 columns.
  return "Usage: pyrelkin [-h | --help | --version]\n"
         "       pyrelkin [--recover [FILE] | --buyer FILE]\n"
         "       pyrelkin qualify [--office DIR] [--programme " +
         programmes +
         "]\n"
         "                        [--format text|json|csv] [FILE|-]\n"
         "       pyrelkin closing [--office DIR] [--format text|json|csv] [FILE|-]\n"
         "\n" +
         wrapped(
             "Mortgage qualification and closing-cost estimates for real-estate offices, on "
             "an 80 x 25 colour text screen. Start it without arguments in the office "
             "folder, which holds the data files " +
                 dataFileList() +
                 ", the documentation PYRELKIN.DOC, the form PYRFORM and the optional "
                 "OFFICE.TXT. A sample office folder to copy is installed in",
             79) +
         "  " PYRELKIN_SAMPLE_OFFICE
         "\n"
         "\n"
         "  -h, --help       show this text and exit\n"
         "  --version        show the version and exit\n"
         "  --recover [FILE] start with the figures an earlier session kept: FILE, or\n"
         "                   the kept file changed last in $XDG_STATE_HOME/pyrelkin\n"
         "                   (~/.local/state/pyrelkin when unset)\n"
         "  --buyer FILE     start with the buyer of an office's buyer file (JSON), and\n"
         "                   keep what is typed in that file\n"
         "\n"
         "What is typed is kept as it is typed, as a buyer file in the kept folder, one\n"
         "file a session. Choice H removes it; any other end leaves it and says where.\n"
         "\n" +
         wrapped(
             "The subcommands take buyers from a file in JSON or CSV (standard input for - "
             "or none) and write for each what the menus would print: qualify the mortgage "
             "under each programme asked for (" +
                 allOfThem() + " by default), closing the closing costs. Each has its own --help.",
             78) +
         "\n"
         "Printing goes to the print spooler through lp; the documentation is shown\n"
         "through $PAGER (more when unset). See pyrelkin(1).\n";
}

CommandLineRequest readCommandLine(int argc, const char* const argv[], std::FILE* out,
                                   std::FILE* err) {
  if (argc <= 1) return StartInteractive{};

  CLI::App app("Mortgage qualification and closing-cost estimates from buyer files.", "pyrelkin");
  app.require_subcommand(0, 1);
  // The interactive program's own two options; its usage text is the program's, not CLI11's.
  app.set_help_flag();
  app.add_flag("-h,--help")->disable_flag_override();
  app.add_flag("--version")->disable_flag_override();
  std::string recoverFile;
  std::string buyerFile;
  CLI::Option* recover = app.add_option("--recover", recoverFile)->expected(0, 1);
  CLI::Option* buyer = app.add_option("--buyer", buyerFile);
  recover->excludes(buyer);

  BatchRun qualifyRun;
  std::string qualifyFormat = "text";
  std::string programme = "all";
  CLI::App* qualify = app.add_subcommand(
      std::string(kQualify), "The mortgage each buyer qualifies for, programme by programme");
  // The programmes' names from their table, in any case ("FHA" is fha).
  std::vector<std::string> programmeNames;
  std::string programmeHelp;
  for (const LoanProgramme& row : kLoanProgrammes) {
    programmeNames.emplace_back(row.commandName);
    programmeHelp += std::string(row.commandName) + ", ";
  }
  programmeNames.emplace_back(kAllProgrammes);
  programmeHelp.replace(programmeHelp.size() - 2, 2, " or ");
  programmeHelp += allOfThem();
  qualify->add_option("--programme", programme, programmeHelp)
      ->check(CLI::IsMember(programmeNames, CLI::ignore_case))
      ->type_name("NAME")
      ->default_str(std::string(kAllProgrammes));
  addCommonOptions(*qualify, qualifyRun, qualifyFormat);
  qualify->footer(helpFooter(qualifyExamples()));

  BatchRun closingRun;
  std::string closingFormat = "text";
  CLI::App* closing = app.add_subcommand(std::string(kClosing),
                                         "Each buyer's closing costs for the loan type given");
  addCommonOptions(*closing, closingRun, closingFormat);
  closing->footer(helpFooter(kClosingExamples));

  // A command line that starts with a subcommand is that subcommand's, and CLI11 words what it
  // cannot take; any other is the interactive program's.
  const std::string_view first = argv[1];
  const bool subcommand = first == kQualify || first == kClosing;
  std::ostringstream said;
  std::ostringstream complained;
  // A subcommand's usage error: the command, what is wrong with which option, and where help is.
  auto refused = [&](const std::string& what) {
    const std::string command(first);
    writeShown(err,
               "pyrelkin " + command + ": " + what + "\nTry 'pyrelkin " + command + " --help'.\n");
    return Answered{exit_status::kUsage};
  };
  if (subcommand) {
    const CLI::App* command = first == kQualify ? qualify : closing;
    if (const auto unknown = unknownOption(*command, argc, argv)) return refused(*unknown);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (!subcommand) return answerAlone(argc, argv, 0, 0, false, out, err);
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
      // The buyer file is one; what follows it is named.
      std::string extra;
      const CLI::App* command = first == kQualify ? qualify : closing;
      for (const std::string& argument : command->remaining()) {
        extra += " '" + shownArgument(argument) + "'";
      }
      return refused("one buyer file at most; not expected:" + extra);
    }
    if (error.get_exit_code() != 0) return refused(error.what());
    // --help or --version.
    app.exit(error, said, complained);
    errno = 0;
    if (!writeShown(out, said.str())) {
      // The help could not be written: said as a run's output error is, with its status.
      std::fprintf(err, "pyrelkin: standard output: %s\n", std::strerror(errno));
      return Answered{exit_status::kOutputError};
    }
    return Answered{exit_status::kDone};
  }
  if (!subcommand) {
    const std::size_t helps = app.count("--help");
    const std::size_t versions = app.count("--version");
    if (helps == 0 && versions == 0 && recover->count() == 1) {
      if (recoverFile.empty()) return StartInteractive{StartInteractive::TakeUp::newestKept, {}};
      return StartInteractive{StartInteractive::TakeUp::keptFile, recoverFile};
    }
    if (helps == 0 && versions == 0 && buyer->count() == 1) {
      return StartInteractive{StartInteractive::TakeUp::officeFile, buyerFile};
    }
    return answerAlone(argc, argv, helps, versions, true, out, err);
  }

  if (qualify->parsed()) {
    qualifyRun.format = formatNamed(qualifyFormat);
    // CLI11 matched the name in any case but hands it on as typed.
    for (char& c : programme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool all = programme == kAllProgrammes;
    for (const LoanProgramme& row : kLoanProgrammes) {
      if ((all && row.menuLetter != 0) || programme == row.commandName) {
        qualifyRun.programmes.push_back(row.type);
      }
    }
    qualifyRun.comparison = all && qualifyRun.format == OutputFormat::text;
    qualifyRun.defaultSet = all;
    return SubcommandRun{Subcommand::qualify, qualifyRun};
  }
  closingRun.format = formatNamed(closingFormat);
  return SubcommandRun{Subcommand::closing, closingRun};
}

}  // namespace pyrelkin
