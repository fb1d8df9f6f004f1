#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "batch/input_buffer.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// The program's state as a buyer file, the one format the subcommands read: one JSON object
// with the id (when there is one), the buyer's items typed so far, each programme's object
// with the county chosen and the terms of its last run, and the items of the last closing-cost
// run computed; a run or an estimate under way in their place with the terms or items accepted
// so far and "unfinished": true. A figure not yet typed is left out, and so is a term the
// buyer's figures now refuse (its run is then unfinished), so that the file is always taken up.
// Figures are written as the singles the program holds (whole figures as whole numbers), so
// they read back to the same values; texts as typed, in UTF-8.
std::string keptBuyerText(const ProgramState& state, std::string_view id);
// The same fields as a JSON object, before they are written out.
nlohmann::ordered_json keptBuyerFields(const ProgramState& state, std::string_view id);

// Whether the state holds a figure typed (a buyer's item, a programme's term, a closing-cost
// item): a session that holds none keeps no file, and a kept file that holds none is not worth
// taking up. A county chosen alone is no figure.
bool holdsFigures(const ProgramState& state);

// The most bytes a buyer file taken up may hold: one buyer's file is a few kilobytes, and a
// larger one is refused after reading no more than this.
inline constexpr std::size_t kLargestTakenUpFile = 1024 * 1024;

// A buyer file taken up by the interactive program: its fields go into state as the entry
// screens would have put them there (the buyer's items given, the county, each programme's
// terms and the closing-cost items: as a last run's when their object is whole, else as an
// entry not finished), each value checked with the screens' own rules, and each shown again at
// its entry line (ShownAgain) until it is accepted. Returns the file's id. A buyer whose items
// are not all given (a session ended during its entry) is taken with the items given. Throws
// InputError for a file that is not one JSON object of one buyer or that holds a value the screens
// refuse.
std::string takeUpBuyerFile(InputBuffer& input, ProgramState& state);

}  // namespace pyrelkin
