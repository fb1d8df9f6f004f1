#pragma once

#include <array>
#include <optional>
#include <string>

#include "state/buyer_profile.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

inline constexpr int kOfficeLineCount = 4;
inline constexpr std::size_t kOfficeLineLength = 40;

// The four lines of the office's name and address, shown in the menu box and atop the titled
// printed copy.
using OfficeLines = std::array<std::string, kOfficeLineCount>;

// What lives from one options-menu choice to the next, for the length of one run of the
// program. Nothing is saved between runs; everything else belongs to the activity at hand.
struct ProgramState {
  BuyerProfile buyer;
  // Whether the rental-income notice has been shown since a review last found exactly one
  // family in the home.
  bool rentalNoticeShown = false;
  // The limits last read from the office's data files.
  ReferenceData reference;
  // The CHFA county chosen last (1 to 8), none before the first choice.
  std::optional<int> chfaCounty;
  OfficeLines officeLines;
};

}  // namespace pyrelkin
