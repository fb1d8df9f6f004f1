#include "app/buyer_statistics.hpp"

#include <string>
#include <string_view>

#include "console/entry/picture_format.hpp"
#include "console/entry/prompted_entry.hpp"
#include "state/entry_rules.hpp"

namespace pyrelkin {

namespace {

// When an item is asked: at first entry, or as a correction from the review (where an item may
// word its refusal differently).
enum class Asking { entry, correction };

void refuse(Console& console, const BuyerItem& item, std::string_view refusal, Asking asking) {
  console.beep();
  if (asking == Asking::correction && !item.correctionRefusal.empty()) {
    console.printLine();
    console.printLine(item.correctionRefusal);
    console.printLine();
  } else if (item.emptyRowBeforeRefusal) {
    console.printLine();
    console.printLine(refusal);
  } else {
    console.printLine(refusal);
    console.printLine();
  }
}

// Each figure accepted is kept at once: the buyer's statistics are the state's from the
// first item on. A figure taken up from a file starts the item's first line until it is
// accepted.
void askItem(Console& console, ProgramState& state, std::size_t index, Asking asking) {
  const BuyerItem& item = kBuyerItems[index];
  std::string& shownAgain = state.shownAgain.buyer[index];
  for (std::string_view typed = shownAgain;; typed = {}) {
    const float value = promptNumber(console, item.prompt, typed);
    const auto refusal = refusalOfBuyerItem(item, value);
    if (!refusal) {
      state.buyer.*item.field = value;
      state.buyerItemsGiven[index] = true;
      shownAgain.clear();
      keepState(state);
      return;
    }
    refuse(console, item, *refusal, asking);
  }
}

// Chooses the item to correct: one key of the items' letters (kBuyerItems), the question repeated
// after a wrong key.
char chooseItem(Console& console) {
  constexpr char kLast = kBuyerItems.back().letter;
  console.printLine();
  console.printLine("   WHICH LETTERED ITEM ?");
  const std::string wrongKey = std::string("   LETTERS FROM A TO ") + kLast + " ONLY";
  const int letter =
      console.readChoiceKey(ChoiceForm::letter, 'A', kLast, wrongKey, "   WHICH LETTERED ITEM ?");
  console.printLine();
  return static_cast<char>(letter);
}

}  // namespace

void enterBuyerStatistics(Console& console, ProgramState& state) {
  console.clearScreen();
  console.printText(std::string(25, ' '));
  console.setScreenColours(kHeadingBackground);
  console.printLine("B U Y E R   I N P U T   D A T A");
  console.setScreenColours(kNormalBackground);
  console.printLine();
  console.printLine("                * ENTER NUMBERS ONLY. NO '$' OR ',' ALLOWED *");
  console.printLine();

  for (std::size_t i = 0; i < kBuyerItems.size(); ++i) askItem(console, state, i, Asking::entry);

  while (showBuyerReview(console, state)) correctBuyerItem(console, state, chooseItem(console));
  computeMonthlyFigures(state.buyer);
}

bool showBuyerReview(Console& console, ProgramState& state) {
  console.clearScreen();
  console.printText(std::string(18, ' '));
  console.setScreenColours(kHeadingBackground);
  console.printText("B U Y E R   I N P U T   S T A T I S T I C S");
  console.setScreenColours(kNormalBackground);
  console.printLine();
  console.printLine();

  for (const BuyerItem& item : kBuyerItems) {
    console.printLine(formatPicture(item.picture, state.buyer.*item.field));
  }

  // The rental-income notice: shown at the first review that finds more than one family, and
  // not again (for this buyer or a later one) until a review has found exactly one family.
  const float families = state.buyer.familiesInHome;
  if (families == 1) {
    state.rentalNoticeShown = false;
  } else if (families > 1 && !state.rentalNoticeShown) {
    state.rentalNoticeShown = true;
    console.printLine();
    console.printLine("     REVISE ANNUAL SALARY TO INCLUDE RENTAL INCOME");
  }

  console.printLine();
  console.printLine("    DO YOU WISH TO MAKE ANY CORRECTIONS ?");
  return askYesNo(console, "    PRESS Y OR N  ", true);
}

void correctBuyerItem(Console& console, ProgramState& state, char letter) {
  for (std::size_t i = 0; i < kBuyerItems.size(); ++i) {
    if (kBuyerItems[i].letter == letter) askItem(console, state, i, Asking::correction);
  }
}

}  // namespace pyrelkin
