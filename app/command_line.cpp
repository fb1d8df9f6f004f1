// The whole command line, parsed by CLI11: the interactive program's --help and --version and
// the subcommands' options.
#include "app/command_line.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "batch/record_source.hpp"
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
// characters as '?' (a line feed too), so that nothing typed on the command line acts on the
// terminal or breaks the message's line.
std::string shownArgument(std::string_view text) {
  return utf8TextFrom(text, kShownArgumentLength, ControlCharacters::marked);
}

// A command line the program cannot take: one line saying what is wrong, then where help is;
// status 2. command: "pyrelkin" or "pyrelkin qualify".
Answered refusedLine(std::FILE* err, const std::string& command, std::string_view what) {
  std::fprintf(err, "%s: %s\nTry '%s --help'.\n", command.c_str(), shownArgument(what).c_str(),
               command.c_str());
  std::fflush(err);
  return {exit_status::kUsage};
}

// What CLI11 says of a command line it cannot take, in the program's words where they differ:
// an option given twice ("--format: At Most 1 required but received 2").
std::string parseFault(const CLI::ParseError& error) {
  const std::string what = error.what();
  const std::size_t twice = what.find(": At Most 1 required but received ");
  if (twice != std::string::npos) return what.substr(0, twice) + ": given more than once";
  return what;
}

// What CLI11's help says may quote the command line: each of its lines passes the filter of
// outside text before it reaches a terminal.
std::string shownLines(const std::string& text) {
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
  return shown;
}

// The status of an answer written on out: 0, or, when out could not take it (a full disk, a
// closed descriptor), the error said on err after the command's name and status 74, as the
// subcommands end then.
int answerWritten(std::FILE* out, std::FILE* err, const std::string& command = "pyrelkin") {
  errno = 0;
  if (std::fflush(out) == 0 && std::ferror(out) == 0) return exit_status::kDone;
  std::fprintf(err, "%s: standard output: %s\n", command.c_str(), std::strerror(errno));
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
      "  66  an office data file or a buyer file missing or unreadable\n"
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
    "  pyrelkin closing --office ~/office --format csv buyers.csv\n";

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
  std::vector<std::string> delimiters;
  for (const CsvDelimiter& d : kCsvDelimiters) delimiters.emplace_back(d.name);
  command
      .add_option_function<std::string>(
          "--delimiter",
          [&run](const std::string& name) {
            for (const CsvDelimiter& d : kCsvDelimiters) {
              if (d.name == name) run.delimiter = d.character;
            }
          },
          "Between CSV cells, read and written")
      ->transform(
          // A tab typed as itself or as \t is the word for it.
          [](std::string name) { return name == "\t" || name == "\\t" ? "tab" : name; }, "", "tab")
      ->check(CLI::IsMember(delimiters).description(""))
      ->type_name("{,|;|tab}")
      ->default_str(",");
  command.add_option("FILE", run.files, "Buyer files in JSON or CSV, in order; - is stdin")
      ->type_name("")
      ->default_str("-");
}

// How the help counts them ("all four").
constexpr std::array<std::string_view, 10> kCountWords = {"",     "one", "two",   "three", "four",
                                                          "five", "six", "seven", "eight", "nine"};
static_assert(kMenuProgrammeCount < kCountWords.size());
std::string allOfThem() { return "all " + std::string(kCountWords[kMenuProgrammeCount]); }

// The office's data files (kDataFiles), listed in their order: "VALIMITS.SEQ, FHALIMIT.SEQ, ...
// and CLOSINGS.SEQ".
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

// Where the parser puts what a subcommand's command line gives.
struct SubcommandOptions {
  BatchRun qualifyRun;
  std::string qualifyFormat = "text";
  std::string programme = "all";
  BatchRun closingRun;
  std::string closingFormat = "text";
};

CLI::App* addQualify(CLI::App& app, SubcommandOptions& options) {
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
  qualify->add_option("--programme", options.programme, programmeHelp)
      ->check(CLI::IsMember(programmeNames, CLI::ignore_case))
      ->type_name("NAME")
      ->default_str(std::string(kAllProgrammes));
  addCommonOptions(*qualify, options.qualifyRun, options.qualifyFormat);
  qualify->footer(helpFooter(qualifyExamples()));
  return qualify;
}

CLI::App* addClosing(CLI::App& app, SubcommandOptions& options) {
  CLI::App* closing = app.add_subcommand(std::string(kClosing),
                                         "Each buyer's closing costs for the loan type given");
  addCommonOptions(*closing, options.closingRun, options.closingFormat);
  closing->footer(helpFooter(kClosingExamples));
  return closing;
}

// The subcommand that serves the same runs over HTTP.
constexpr std::string_view kServe = "serve";

constexpr std::string_view kServeExamples =
    "  pyrelkin serve --office /srv/office       http://127.0.0.1:8080/ on this machine\n"
    "  pyrelkin serve --listen 127.0.0.1:0       a free port, named on standard error\n"
    "  pyrelkin serve --listen 0.0.0.0:8080 --host-name office.example\n";

// A name a Host header may give: letters, digits, '-', '.', or an IPv6 address in brackets.
bool isHostName(const std::string& name) {
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
    return std::all_of(name.begin() + 1, name.end() - 1, [](unsigned char c) {
      return std::isxdigit(c) != 0 || c == ':' || c == '.';
    });
  }
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.';
  });
}

CLI::App* addServe(CLI::App& app, ServeSettings& settings, std::string& listen) {
  CLI::App* serve = app.add_subcommand(
      std::string(kServe), "The same runs over HTTP, with a page for browsers, until stopped");
  serve->set_help_flag("-h,--help", "Show this help and exit");
  serve->set_version_flag("--version", "pyrelkin " + programVersion(), "Show the version and exit");
  serve->add_option("--office", settings.api.office, "The office folder with the data files")
      ->type_name("DIR")
      ->default_str(".");
  serve
      ->add_option("--listen", listen,
                   "The numeric address and port to listen on (port 0: a free one)")
      ->check(CLI::Validator(
          [](const std::string& text) {
            return listenAddressFrom(text) ? std::string()
                                           : "not an ADDRESS:PORT such as 127.0.0.1:8080: " + text;
          },
          "", ""))
      ->type_name("ADDRESS:PORT")
      ->default_str("127.0.0.1:8080");
  serve
      ->add_option("--host-name", settings.hostNames,
                   "Another name it answers to, besides its address and localhost")
      ->check(CLI::Validator(
          [](const std::string& name) {
            return isHostName(name) ? std::string() : "not a host name: " + name;
          },
          "", ""))
      ->allow_extra_args(false)
      ->type_name("NAME");
  serve->add_flag("--keep-nothing")
      ->description("Tell the page to keep nothing typed in the browser")
      ->disable_flag_override();
  serve->footer("\nExamples:\n" + std::string(kServeExamples) +
                "\nIt writes the address it serves on standard error once ready, then one line\n"
                "per request (method, path, status, milliseconds). At SIGINT or SIGTERM the\n"
                "requests under way finish (at most 5 s) and it exits 0.\n"
                "\nExit status:\n"
                "  0   stopped by SIGINT or SIGTERM\n"
                "  2   a command line it cannot take\n"
                "  66  the office folder is not a folder\n"
                "  69  the address cannot be listened on\n"
                "\nThe requests it answers and how it is kept safe: man pyrelkin\n");
  return serve;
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

// Whether a word is at most two letters added, dropped or changed away from another: a
// subcommand's name mistyped ("qualfy").
bool nearly(std::string_view typed, std::string_view word) {
  // The edit distance, one row of its table at a time.
  std::vector<std::size_t> row(word.size() + 1);
  for (std::size_t j = 0; j <= word.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= typed.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= word.size(); ++j) {
      const std::size_t above = row[j];
      row[j] =
          std::min({above + 1, row[j - 1] + 1, diagonal + (typed[i - 1] == word[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[word.size()] <= 2;
}

// The refusal of an argument the interactive program does not take, with the subcommand it
// looks like a mistyping of.
Answered refusedArgument(std::FILE* err, std::string_view argument) {
  std::string said = "unrecognised argument: " + std::string(argument);
  for (const std::string_view name : {kQualify, kClosing, kServe}) {
    // The name itself, out of its place ("--help qualify"), is no mistyping of it.
    if (argument != name && nearly(argument, name)) {
      said += " (did you mean " + std::string(name) + "?)";
    }
  }
  return refusedLine(err, "pyrelkin", said);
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
  return refusedArgument(err, refused);
}

}  // namespace

std::string programVersion() { return PYRELKIN_VERSION; }

namespace {

// The sample office folder is named where it is: a program that runs before its installation
// (from the build folder) says that the folder comes with the installation.
std::string sampleOfficeSentence() {
  std::error_code error;
  if (std::filesystem::is_directory(PYRELKIN_SAMPLE_OFFICE, error)) {
    return "A sample office folder to copy is installed in";
  }
  return "After installation, a sample office folder to copy is in";
}

}  // namespace

std::string usageText() {
  std::string programmes;
  for (const LoanProgramme& row : kLoanProgrammes) programmes += std::string(row.commandName) + '|';
  programmes += kAllProgrammes;
  // Every line within 80 columns.
  return "Usage: pyrelkin [-h | --help | --version]\n"
         "       pyrelkin [--recover [FILE] | --buyer FILE] [--keep-nothing]\n"
         "       pyrelkin --kept\n"
         "       pyrelkin qualify [--office DIR] [--programme " +
         programmes +
         "]\n"
         "                        [--format text|json|csv] [--delimiter ,|;|tab] [FILE...]\n"
         "       pyrelkin closing [--office DIR] [--format text|json|csv]\n"
         "                        [--delimiter ,|;|tab] [FILE...]\n"
         "       pyrelkin serve [--office DIR] [--listen ADDRESS:PORT]\n"
         "                      [--host-name NAME]... [--keep-nothing]\n"
         "\n" +
         wrapped(
             "Mortgage qualification and closing-cost estimates for real-estate offices, on "
             "an 80 x 25 colour text screen. Start it without arguments in the office "
             "folder, which holds the data files " +
                 dataFileList() +
                 ", the documentation PYRELKIN.DOC, the form PYRFORM and the optional "
                 "OFFICE.TXT. " +
                 sampleOfficeSentence(),
             79) +
         "  " PYRELKIN_SAMPLE_OFFICE
         "\n"
         "\n"
         "  -h, --help       show this text and exit\n"
         "  --version        show the version and exit\n"
         "  --recover [FILE] start with the figures an earlier session kept: FILE, or\n"
         "                   the newest kept file that holds figures, in the kept folder\n"
         "                   $XDG_STATE_HOME/pyrelkin (~/.local/state/pyrelkin when unset)\n"
         "  --buyer FILE     start with the buyer of an office's buyer file (JSON), and\n"
         "                   keep what is typed in that file\n"
         "  --keep-nothing   write no file of what is typed (as PYRELKIN_KEEP=none)\n"
         "  --kept           list the kept files, newest first, and exit\n"
         "\n"
         "What is typed is kept as it is typed (the buyer's income among it), as a buyer\n"
         "file readable by its owner only in the kept folder, one file a session. Choice H\n"
         "removes it; any other end leaves it and says where. Files whose last change is\n"
         "more than 30 days old are removed at start.\n"
         "\n" +
         wrapped(
             "The subcommands take buyers from files in JSON or CSV, read in order as one list "
             "(standard input for - or none), and write for each what the menus would print: "
             "qualify the mortgage under each programme asked for (" +
                 allOfThem() +
                 " by default), closing the closing costs. CSV cells, read and written, are "
                 "separated by commas, or with --delimiter by ; or a tab. serve answers the "
                 "same over HTTP, with a page for browsers, on 127.0.0.1:8080 unless told "
                 "otherwise. Each has its own --help.",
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
  CLI::Option* recover =
      app.add_option("--recover", recoverFile)->expected(0, 1)->type_name("FILE");
  CLI::Option* buyer = app.add_option("--buyer", buyerFile)->type_name("FILE");
  recover->excludes(buyer);
  CLI::Option* keepNothing = app.add_flag("--keep-nothing")->disable_flag_override();
  CLI::Option* kept = app.add_flag("--kept")->disable_flag_override();

  // The subcommands, their options, checks and help texts, only for a command line that names
  // one: without that name anywhere no argument can reach them, and an interactive start does
  // without building them.
  SubcommandOptions options;
  ServeSettings serveSettings;
  std::string listen = "127.0.0.1:8080";
  const bool namesSubcommand = std::any_of(argv + 1, argv + argc, [](const char* argument) {
    return argument == kQualify || argument == kClosing || argument == kServe;
  });
  CLI::App* qualify = nullptr;
  CLI::App* closing = nullptr;
  CLI::App* serve = nullptr;
  if (namesSubcommand) {
    qualify = addQualify(app, options);
    closing = addClosing(app, options);
    serve = addServe(app, serveSettings, listen);
  }

  // A command line that starts with a subcommand is that subcommand's, and CLI11 words what it
  // cannot take; any other is the interactive program's.
  const std::string_view first = argv[1];
  const bool subcommand = first == kQualify || first == kClosing || first == kServe;
  std::ostringstream said;
  std::ostringstream complained;
  // A subcommand's usage error: the command, what is wrong with which option, and where help is.
  const std::string commandName = "pyrelkin " + std::string(first);
  auto refused = [&](const std::string& what) { return refusedLine(err, commandName, what); };
  if (subcommand) {
    const CLI::App* command = first == kQualify ? qualify : first == kClosing ? closing : serve;
    if (const auto unknown = unknownOption(*command, argc, argv)) return refused(*unknown);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (!subcommand) {
      // What is wrong, named: the first argument left over ("qualfy", the second file of
      // --recover), or the option whose file is missing or which excludes the other.
      if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr && !app.remaining().empty()) {
        return refusedArgument(err, app.remaining().front());
      }
      if (recover->count() + buyer->count() > 0 || first == "--buyer") {
        return refusedLine(err, "pyrelkin", parseFault(error));
      }
      return answerAlone(argc, argv, 0, 0, false, out, err);
    }
    if (error.get_exit_code() != 0) return refused(parseFault(error));
    // --help or --version: written as the subcommand's answer.
    app.exit(error, said, complained);
    std::fputs(shownLines(said.str()).c_str(), out);
    return Answered{answerWritten(out, err, commandName)};
  }
  if (!subcommand) {
    const std::size_t helps = app.count("--help");
    const std::size_t versions = app.count("--version");
    const bool asksNothingElse = helps == 0 && versions == 0 && kept->count() == 0;
    const bool keepsNothing = keepNothing->count() == 1;
    if (kept->count() == 1 && argc == 2) return KeptListing{};
    for (const CLI::Option* flag : {keepNothing, kept}) {
      if (flag->count() > 1)
        return refusedLine(err, "pyrelkin", flag->get_name() + ": given more than once");
    }
    if (asksNothingElse && keepNothing->count() <= 1) {
      StartInteractive start;
      start.keepNothing = keepsNothing;
      if (recover->count() == 1) {
        start.takeUp = recoverFile.empty() ? StartInteractive::TakeUp::newestKept
                                           : StartInteractive::TakeUp::keptFile;
        start.file = recoverFile;
        return start;
      }
      if (buyer->count() == 1) {
        start.takeUp = StartInteractive::TakeUp::officeFile;
        start.file = buyerFile;
        return start;
      }
      if (keepsNothing && argc == 2) return start;
    }
    return answerAlone(argc, argv, helps, versions, true, out, err);
  }

  if (serve->parsed()) {
    serveSettings.listen = *listenAddressFrom(listen);
    serveSettings.api.keepsFigures = serve->count("--keep-nothing") == 0;
    return serveSettings;
  }

  // Standard input is read once: it cannot be two of the files.
  const BatchRun& named = qualify->parsed() ? options.qualifyRun : options.closingRun;
  if (std::count(named.files.begin(), named.files.end(), "-") > 1) {
    return refused("'-' (standard input) is given more than once");
  }
  if (qualify->parsed()) {
    BatchRun& run = options.qualifyRun;
    std::string& programme = options.programme;
    run.format = formatNamed(options.qualifyFormat);
    // CLI11 matched the name in any case but hands it on as typed.
    for (char& c : programme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    chooseProgrammes(programme, run);
    return SubcommandRun{Subcommand::qualify, run};
  }
  options.closingRun.format = formatNamed(options.closingFormat);
  return SubcommandRun{Subcommand::closing, options.closingRun};
}

}  // namespace pyrelkin
