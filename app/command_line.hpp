#pragma once

#include <cstdio>
#include <string>
#include <variant>

#include "app/session_keeper.hpp"
#include "batch/subcommands.hpp"
#include "server/serve_settings.hpp"

namespace pyrelkin {

// The program's version, as the build gives it.
std::string programVersion();

// The usage text of `pyrelkin --help`.
std::string usageText();

// What the command line asks for: the interactive program (no arguments, or --recover [FILE]
// or --buyer FILE), an answer already given (its exit status), or one of the subcommands' runs.
struct Answered {
  int status;
};
// --kept: the list of the kept files (listKeptFiles).
struct KeptListing {};
// serve: the HTTP server's settings (serveHttp).
using CommandLineRequest =
    std::variant<StartInteractive, Answered, SubcommandRun, KeptListing, ServeSettings>;

// Reads the whole command line with one parser before the terminal is touched. "--recover"
// alone or with a file, or "--buyer FILE", alone, start the interactive program with that
// file taken up; "--keep-nothing", alone or with one of them, starts it keeping no file.
// "--kept" alone asks for the list of the kept files. "--help" and "--version" alone print
// their text on out and give status 0. A command line it cannot take is told on err in one
// line that names what is wrong (for the interactive program the argument not understood, for
// a subcommand as the parser words it), then "Try 'pyrelkin --help'." (or the subcommand's),
// status 2. What is quoted is shown with its control bytes replaced, so nothing typed on the
// command line reaches the terminal as an escape sequence or breaks the line. A subcommand's
// --help and --version answer on out, status 0.
CommandLineRequest readCommandLine(int argc, const char* const argv[], std::FILE* out,
                                   std::FILE* err);

}  // namespace pyrelkin
