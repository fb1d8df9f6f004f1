#pragma once

#include <array>
#include <string_view>

#include "console/screen/console.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// The loaders of the office's four data files, read afresh at every use from the working
// directory into state.reference. A missing file or a value read past the end of a file stops
// the program (ProgramError). Each ends with the limits view of its values, except when the
// options-menu choice in force (state.menuChoice) names the activity that loads them for use.
void loadVaLimits(Console& console, ProgramState& state);
void loadFhaLimits(Console& console, ProgramState& state);
// Also asks for the county (chooseChfaCounty), whatever the caller.
void loadChfaCountyTable(Console& console, ProgramState& state);
void loadFixedClosingCosts(Console& console, ProgramState& state);

// The names of the counties 1 to 8, as chfaCountyName holds them; index 0 is never used.
inline constexpr std::array<std::string_view, kChfaCountyCount + 1> kChfaCountyNames = {
    "",          "Fairfield",  "Hartford", "Litchfield", "Middlesex",
    "New Haven", "New London", "Tolland",  "Windham"};

// The county screen: sets state.reference.chfaCounty and chfaCountyName.
void chooseChfaCounty(Console& console, ProgramState& state);

}  // namespace pyrelkin
