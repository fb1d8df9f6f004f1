/*
 * Builds the texts that name loan programmes and finds a programme by its typed name, all from
 * kLoanProgrammes, so a changed row shows everywhere.
 */
#include "state/loan_programme.hpp"

#include <utility>

namespace pyrelkin {

std::string printJobTitle(LoanType type, std::string_view report) {
  std::string title = "pyrelkin ";
  title += loanTypeText(type);
  title += ' ';
  title += report;
  return title;
}

std::optional<LoanType> loanTypeNamed(std::string_view text) {
  for (const LoanProgramme& programme : kLoanProgrammes) {
    // The match is exact, case included.
    if (programme.menuLetter != 0 && programme.name == text) return programme.type;
  }
  return std::nullopt;
}

std::string menuProgrammeNames(std::string_view between, std::string_view beforeLast) {
  std::string names;
  std::size_t given = 0;
  for (const LoanProgramme& programme : kLoanProgrammes) {
    if (programme.menuLetter == 0) continue;
    // The separator goes before a name, never the first. With four names, the fourth comes when
    // given is 3, and 3 + 1 == 4 selects beforeLast.
    if (given > 0) names += given + 1 == kMenuProgrammeCount ? beforeLast : between;
    names += programme.name;
    ++given;
  }
  return names;
}

std::string withMenuProgrammeNames(std::string_view text) {
  constexpr std::pair<std::string_view, std::string_view> kLists[] = {
      {"{programmes}", " "}, {"{spaced programmes}", "  "}};
  std::string made(text);
  for (const auto& [marker, between] : kLists) {
    // Each search restarts at the beginning, which ends because the inserted names contain no
    // marker.
    for (std::size_t at = made.find(marker); at != std::string::npos; at = made.find(marker)) {
      made.replace(at, marker.size(), menuProgrammeNames(between, " OR "));
    }
  }
  return made;
}

}  // namespace pyrelkin
