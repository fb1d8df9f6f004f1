#include "app/command_line.hpp"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "batch/subcommands.hpp"
#include "console/outside_text.hpp"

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

// The status of an answer written on out: 0, or, when out could not take it (a full disk, a
// closed descriptor), the error said on err and status 74, as the subcommands end then.
int answerWritten(std::FILE* out, std::FILE* err) {
  errno = 0;
  if (std::fflush(out) == 0 && std::ferror(out) == 0) return exit_status::kDone;
  std::fprintf(err, "pyrelkin: standard output: %s\n", std::strerror(errno));
  std::fflush(err);
  return exit_status::kOutputError;
}

}  // namespace

std::string programVersion() { return PYRELKIN_VERSION; }

std::string usageText() {
  // Every line within 80 columns.
  return "Usage: pyrelkin [-h | --help | --version]\n"
         "       pyrelkin qualify [--office DIR] [--programme conv|va|fha|chfa|all]\n"
         "                        [--format text|json|csv] [FILE|-]\n"
         "       pyrelkin closing [--office DIR] [--format text|json|csv] [FILE|-]\n"
         "\n"
         "Mortgage qualification and closing-cost estimates for real-estate offices, on\n"
         "an 80 x 25 colour text screen. Start it without arguments in the office folder,\n"
         "which holds the data files VALIMITS.SEQ, FHALIMIT.SEQ, CFHARRAY.SEQ and\n"
         "CLOSINGS.SEQ, the documentation PYRELKIN.DOC, the form PYRFORM and the optional\n"
         "OFFICE.TXT. A sample office folder to copy is installed in\n"
         "  " PYRELKIN_SAMPLE_OFFICE
         "\n"
         "\n"
         "  -h, --help  show this text and exit\n"
         "  --version   show the version and exit\n"
         "\n"
         "The subcommands take buyers from a file in JSON or CSV (standard input for -\n"
         "or none) and write for each what the menus would print: qualify the mortgage\n"
         "under each programme asked for (all four by default), closing the closing\n"
         "costs. Each has its own --help.\n"
         "\n"
         "Printing goes to the print spooler through lp; the documentation is shown\n"
         "through $PAGER (more when unset). See pyrelkin(1).\n";
}

std::optional<int> answerCommandLine(int argc, const char* const argv[], std::FILE* out,
                                     std::FILE* err) {
  if (argc <= 1) return std::nullopt;
  const std::string_view first = argv[1];
  const auto isHelp = [](std::string_view argument) {
    return argument == "--help" || argument == "-h";
  };
  if (argc == 2 && isHelp(first)) {
    std::fputs(usageText().c_str(), out);
    return answerWritten(out, err);
  }
  if (argc == 2 && first == "--version") {
    std::fprintf(out, "pyrelkin %s\n", programVersion().c_str());
    return answerWritten(out, err);
  }
  // The first argument that is not understood alone is the one named.
  const std::string_view refused = (isHelp(first) || first == "--version") ? argv[2] : first;
  std::fprintf(err, "pyrelkin: unrecognised argument: %s\n\n%s",
               utf8TextFrom(refused, kShownArgumentLength, ControlCharacters::marked).c_str(),
               usageText().c_str());
  std::fflush(err);
  return 2;
}

}  // namespace pyrelkin
