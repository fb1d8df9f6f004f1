#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pyrelkin {
namespace {

// One in-memory stream, read back as a string.
class MemoryStream {
 public:
  // The stream keeps the addresses of buffer_ and size_ and updates them as it is flushed, so the
  // object must stay where it was built.
  MemoryStream() : file_(open_memstream(&buffer_, &size_)) {}
  ~MemoryStream() {
    // Closing comes first because it can still write to the buffer or move it. The buffer then
    // belongs to the caller and has to be freed separately.
    std::fclose(file_);
    std::free(buffer_);
  }
  std::FILE* file() const { return file_; }
  std::string text() {
    // buffer_ and size_ are only up to date after a flush. The size is passed on so that a zero
    // byte in the output does not cut the text short.
    std::fflush(file_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  // Declared last because members are initialised in this order: the defaults of buffer_ and size_
  // must be in place before open_memstream receives their addresses, or they would overwrite what
  // it stored.
  std::FILE* file_;
};

struct Answer {
  // Empty whenever the request is something other than Answered, so a subcommand run leaves it
  // empty just as a start without arguments does.
  std::optional<int> status;
  std::string out;
  std::string err;
};

// A case's arguments as one line, to name it in a failure.
std::string shown(const std::vector<const char*>& arguments) {
  std::string line;
  for (const char* argument : arguments) line += std::string(line.empty() ? "" : " ") + argument;
  return line;
}

Answer answer(std::vector<const char*> arguments) {
  // The program's name takes the first place, as in a real argument list. No null pointer is added
  // at the end, so the count is the only thing that marks it.
  arguments.insert(arguments.begin(), "pyrelkin");
  MemoryStream out;
  MemoryStream err;
  Answer result;
  const CommandLineRequest request =
      readCommandLine(static_cast<int>(arguments.size()), arguments.data(), out.file(), err.file());
  if (const auto* answered = std::get_if<Answered>(&request)) result.status = answered->status;
  result.out = out.text();
  result.err = err.text();
  return result;
}

TEST(CommandLine, WithoutArgumentsTheProgramRunsAndNothingIsPrinted) {
  const Answer result = answer({});
  EXPECT_EQ(result.status, std::nullopt);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
  for (const char* asked : {"--help", "-h"}) {
    const Answer help = answer({asked});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: pyrelkin [-h | --help | --version]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    // It names the installed sample office folder, and fits a terminal of 80 columns.
    EXPECT_NE(help.out.find("/share/pyrelkin/office\n"), std::string::npos) << help.out;
    // Both subcommands' usages show --delimiter.
    const std::size_t qualify = help.out.find("pyrelkin qualify [");
    const std::size_t closing = help.out.find("pyrelkin closing [");
    const std::size_t delimiter = help.out.find("[--delimiter ,|;|tab]", qualify);
    EXPECT_LT(delimiter, closing) << help.out;
    EXPECT_NE(help.out.find("[--delimiter ,|;|tab]", closing), std::string::npos) << help.out;
    std::size_t start = 0;
    for (std::size_t end; (end = help.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
      EXPECT_LE(end - start, 80u) << help.out.substr(start, end - start);
    }
  }

  const Answer version = answer({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "pyrelkin 1.0.0\n");
  EXPECT_EQ(version.err, "");
}

// One line names what is wrong, and one where help is; the usage itself is not repeated.
TEST(CommandLine, AnyOtherArgumentIsRefusedInOneLine) {
  struct Case {
    std::vector<const char*> arguments;
    const char* firstLine;
  };
  const Case cases[] = {
      {{"-H"}, "pyrelkin: unrecognised argument: -H\n"},
      {{"qualfy", "buyer.json"},
       "pyrelkin: unrecognised argument: qualfy (did you mean qualify?)\n"},
      {{"clsoing"}, "pyrelkin: unrecognised argument: clsoing (did you mean closing?)\n"},
      {{"Qualify"}, "pyrelkin: unrecognised argument: Qualify (did you mean qualify?)\n"},
      {{"--frobnicate"}, "pyrelkin: unrecognised argument: --frobnicate\n"},
      {{"line\nfeed"}, "pyrelkin: unrecognised argument: line?feed\n"},
      // The argument at fault, not the first: a second file for --recover, a missing one.
      {{"--recover", "a.json", "b.json"}, "pyrelkin: unrecognised argument: b.json\n"},
      {{"--buyer"}, "pyrelkin: --buyer: 1 required FILE missing\n"},
      {{"--recover", "a.json", "--buyer", "b.json"}, "pyrelkin: --recover excludes --buyer\n"},
      // An option given twice.
      {{"--recover", "a.json", "--recover", "b.json"},
       "pyrelkin: --recover: given more than once\n"},
      {{"--keep-nothing", "--keep-nothing"}, "pyrelkin: --keep-nothing: given more than once\n"},
      {{"--kept", "--kept"}, "pyrelkin: --kept: given more than once\n"},
      {{"office"}, "pyrelkin: unrecognised argument: office\n"},
      {{""}, "pyrelkin: unrecognised argument: \n"},
      {{"--help=all"}, "pyrelkin: unrecognised argument: --help=all\n"},
      // Understood alone only: the extra argument is the one named.
      {{"--help", "--version"}, "pyrelkin: unrecognised argument: --version\n"},
      {{"--version", "x"}, "pyrelkin: unrecognised argument: x\n"},
      {{"x", "--help"}, "pyrelkin: unrecognised argument: x\n"},
      {{"--help", "qualify"}, "pyrelkin: unrecognised argument: qualify\n"},
      // Control bytes of an argument never reach the terminal: ESC ] 0 ; ... BEL, CR, DEL.
      {{"\x1b]0;owned\x07\r\x7f"}, "pyrelkin: unrecognised argument: ?]0;owned???\n"},
      // U+009B, a control sequence introducer of its own, in UTF-8; alone, not UTF-8, the byte
      // 0x9B is code page 437's cent sign.
      {{"\xc2\x9b"
        "31mR"},
       "pyrelkin: unrecognised argument: ?31mR\n"},
      {{"\x9b"
        "31mR"},
       "pyrelkin: unrecognised argument: \xc2\xa2"
       "31mR\n"},
  };
  for (const Case& c : cases) {
    const Answer result = answer(c.arguments);
    EXPECT_EQ(result.status, 2) << c.firstLine;
    EXPECT_EQ(result.out, "") << c.firstLine;
    EXPECT_EQ(result.err, std::string(c.firstLine) + "Try 'pyrelkin --help'.\n");
  }
}

// The interactive program's own options start it with a file to take up; a subcommand's name
// further on is a file's name when it stands where a file is due, and is read past otherwise.
TEST(CommandLine, InteractiveOptionsStartTheProgramWithAFile) {
  using TakeUp = StartInteractive::TakeUp;
  struct Case {
    std::vector<const char*> arguments;
    TakeUp takeUp;
    const char* file;
  };
  const Case cases[] = {
      {{"--recover"}, TakeUp::newestKept, ""},
      {{"--recover", "kept.json"}, TakeUp::keptFile, "kept.json"},
      {{"--recover=kept.json"}, TakeUp::keptFile, "kept.json"},
      {{"--buyer", "buyer.json"}, TakeUp::officeFile, "buyer.json"},
      {{"--buyer", "closing"}, TakeUp::officeFile, "closing"},
      {{"--recover", "qualify"}, TakeUp::newestKept, ""},
      {{"--recover", "kept.json", "closing"}, TakeUp::keptFile, "kept.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.arguments));
    std::vector<const char*> arguments = c.arguments;
    arguments.insert(arguments.begin(), "pyrelkin");
    MemoryStream out;
    MemoryStream err;
    const CommandLineRequest request = readCommandLine(static_cast<int>(arguments.size()),
                                                       arguments.data(), out.file(), err.file());
    const auto* start = std::get_if<StartInteractive>(&request);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->takeUp, c.takeUp);
    EXPECT_EQ(start->file, c.file);
    EXPECT_EQ(out.text() + err.text(), "");
  }
}

// The subcommands' command lines become their runs; a programme is named in any case.
TEST(CommandLine, SubcommandsBecomeRuns) {
  struct Case {
    std::vector<const char*> arguments;
    std::vector<LoanType> programmes;
    bool comparison;
  };
  const Case cases[] = {
      {{"qualify", "--programme", "FHA", "buyers.csv"}, {LoanType::fha}, false},
      {{"qualify", "--programme", "cHfA", "buyers.csv"}, {LoanType::chfa}, false},
      {{"qualify", "buyers.csv"},
       {LoanType::conv, LoanType::va, LoanType::fha, LoanType::chfa},
       true},
      {{"qualify", "--programme", "ALL", "--format", "csv", "buyers.csv"},
       {LoanType::conv, LoanType::va, LoanType::fha, LoanType::chfa},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.arguments));
    std::vector<const char*> arguments = c.arguments;
    arguments.insert(arguments.begin(), "pyrelkin");
    MemoryStream out;
    MemoryStream err;
    const CommandLineRequest request = readCommandLine(static_cast<int>(arguments.size()),
                                                       arguments.data(), out.file(), err.file());
    const auto* asked = std::get_if<SubcommandRun>(&request);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->subcommand, Subcommand::qualify);
    EXPECT_EQ(asked->run.programmes, c.programmes);
    EXPECT_EQ(asked->run.comparison, c.comparison);
    EXPECT_EQ(asked->run.files, std::vector<std::string>{"buyers.csv"});
    EXPECT_EQ(out.text() + err.text(), "");
  }
}

// The buyer files in the order given, standard input among them or alone when none is named.
TEST(CommandLine, TheBuyerFilesAreTakenInTheirOrder) {
  const std::pair<std::vector<const char*>, std::vector<std::string>> cases[] = {
      {{"closing"}, {"-"}},
      {{"closing", "b.csv", "-", "a.json"}, {"b.csv", "-", "a.json"}},
      {{"closing", "a.json", "--format", "csv", "b.csv"}, {"a.json", "b.csv"}},
      {{"closing", "--", "-x.csv", "a.json"}, {"-x.csv", "a.json"}},
  };
  for (const auto& [given, files] : cases) {
    std::vector<const char*> arguments = given;
    arguments.insert(arguments.begin(), "pyrelkin");
    MemoryStream out;
    MemoryStream err;
    const CommandLineRequest request = readCommandLine(static_cast<int>(arguments.size()),
                                                       arguments.data(), out.file(), err.file());
    const auto* asked = std::get_if<SubcommandRun>(&request);
    ASSERT_NE(asked, nullptr) << err.text();
    EXPECT_EQ(asked->run.files, files);
  }
}

// A subcommand's usage error names the option or argument at fault and where help is.
TEST(CommandLine, SubcommandUsageErrorsNameWhatIsWrong) {
  struct Case {
    std::vector<const char*> arguments;
    const char* message;
  };
  const Case cases[] = {
      // Taken by the parser alone for the buyer file followed by two stray arguments.
      {{"qualify", "--program", "fha", "buyers.csv"},
       "pyrelkin qualify: unknown option '--program' (did you mean --programme?)\n"
       "Try 'pyrelkin qualify --help'.\n"},
      {{"closing", "--office=x", "-v"},
       "pyrelkin closing: unknown option '-v'\nTry 'pyrelkin closing --help'.\n"},
      // An option's value that starts with a dash is its value, not an option.
      {{"closing", "--office", "-dir", "--frmat=csv"},
       "pyrelkin closing: unknown option '--frmat'\nTry 'pyrelkin closing --help'.\n"},
      {{"qualify", "--programme", "fha2"},
       "pyrelkin qualify: --programme: fha2 not in {conv,va,fha,chfa,all}\n"
       "Try 'pyrelkin qualify --help'.\n"},
      {{"qualify", "--format", "csv", "--format=json"},
       "pyrelkin qualify: --format: given more than once\nTry 'pyrelkin qualify --help'.\n"},
      {{"closing", "a.csv", "-", "b.csv", "-"},
       "pyrelkin closing: '-' (standard input) is given more than once\n"
       "Try 'pyrelkin closing --help'.\n"},
      // A value quoted in the message keeps the message on its line.
      {{"closing", "--delimiter", "\n", "a.csv"},
       "pyrelkin closing: --delimiter: ? not in {,,;,tab}\nTry 'pyrelkin closing --help'.\n"},
      {{"qualify", "--format", "csv\r\n\x1b[2J"},
       "pyrelkin qualify: --format: csv???[2J not in {text,json,csv}\n"
       "Try 'pyrelkin qualify --help'.\n"},
  };
  for (const Case& c : cases) {
    const Answer result = answer(c.arguments);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.message);
  }
}

TEST(CommandLine, SubcommandHelpAndVersion) {
  for (const char* command : {"qualify", "closing"}) {
    const Answer help = answer({command, "--help"});
    EXPECT_EQ(help.status, 0);
    // The line end and two blanks before 66 tie it to the start of a line in the list of statuses,
    // so the number appearing elsewhere would not do.
    for (const char* part : {"--office DIR", "--format FORMAT:{text,json,csv}", "Examples:\n",
                             "\n  66  an office data file", "man pyrelkin\n"}) {
      EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;
    }
    const Answer version = answer({command, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "pyrelkin 1.0.0\n");
  }
}

TEST(CommandLine, TheDelimiterIsACommaASemicolonOrATab) {
  // A tab can be given in three ways: by the word, as the character itself, and as a backslash
  // followed by the letter t, which is what a shell passes on for an unquoted-looking \t inside
  // quotes.
  const std::pair<const char*, char> cases[] = {
      {",", ','}, {";", ';'}, {"tab", '\t'}, {"\t", '\t'}, {"\\t", '\t'}};
  for (const auto& [given, delimiter] : cases) {
    std::vector<const char*> arguments = {"pyrelkin", "closing", "--delimiter", given, "a.csv"};
    MemoryStream out;
    MemoryStream err;
    const CommandLineRequest request = readCommandLine(static_cast<int>(arguments.size()),
                                                       arguments.data(), out.file(), err.file());
    const auto* asked = std::get_if<SubcommandRun>(&request);
    ASSERT_NE(asked, nullptr) << given << err.text();
    EXPECT_EQ(asked->run.delimiter, delimiter) << given;
  }
  const Answer pipe = answer({"closing", "--delimiter", "|"});
  EXPECT_EQ(pipe.status, 2);
  // Only the start is compared, which leaves the wording of the list of permitted delimiters open.
  EXPECT_EQ(pipe.err.rfind("pyrelkin closing: --delimiter: | not in", 0), 0u) << pipe.err;
}

// Help or version text that cannot be written is an output error, said as the subcommands say
// theirs, with their status; a subcommand's help too.
TEST(CommandLine, AnAnswerThatCannotBeWrittenIsStatus74) {
  const std::vector<std::vector<const char*>> asked = {{"pyrelkin", "--help"},
                                                       {"pyrelkin", "-h"},
                                                       {"pyrelkin", "--version"},
                                                       {"pyrelkin", "qualify", "--help"},
                                                       {"pyrelkin", "closing", "--help"}};
  for (const auto& arguments : asked) {
    SCOPED_TRACE(arguments.back());
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    MemoryStream err;
    const CommandLineRequest request =
        readCommandLine(static_cast<int>(arguments.size()), arguments.data(), full, err.file());
    const auto* answered = std::get_if<Answered>(&request);
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->status, 74);
    const std::string command = arguments.size() == 3 ? std::string(" ") + arguments[1] : "";
    EXPECT_EQ(err.text(), "pyrelkin" + command + ": standard output: No space left on device\n");
    std::fclose(full);
  }
}

}  // namespace
}  // namespace pyrelkin
