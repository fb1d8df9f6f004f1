#include "app/buyer_statistics.hpp"

#include <array>
#include <string_view>

#include "console/entry/picture_format.hpp"
#include "console/entry/prompted_entry.hpp"
#include "state/entry_rules.hpp"

namespace pyrelkin {

namespace {

// When an item is asked: at first entry, or as a correction from the review (item G words its
// refusal differently then).
enum class Asking { entry, correction };

// How an item is asked and reviewed; what it accepts is its rule (kBuyerItemRules).
struct BuyerItem {
  const BuyerItemRule& rule;
  std::string_view prompt;
  std::string_view picture;
};

constexpr std::array<BuyerItem, kBuyerItemCount> kItems = {{
    {kBuyerItemRules[0], "    ANNUAL SALARY",
     "   A--ANNUAL SALARY-------------------------------$$###,###"},
    {kBuyerItemRules[1], "    NUMBER OF FAMILY MEMBERS",
     "   B--NUMBER OF FAMILY MEMBERS--------------------------###"},
    {kBuyerItemRules[2], "    MONTHLY CHILD CARE EXPENSES",
     "   C--MONTHLY CHILD CARE EXPENSES-----------------$$###,###"},
    {kBuyerItemRules[3], "    ANNUAL REAL ESTATE TAXES",
     "   D--ANNUAL REAL ESTATE TAXES--------------------$$###,###"},
    {kBuyerItemRules[4], "    ESTIMATED ANNUAL COST OF H.O INS.",
     "   E--ESTIMATED ANNUAL COST OF H.O INS.------------$$##,###"},
    {kBuyerItemRules[5], "    MORTGAGE PAYMENT YEARS",
     "   F--MORTGAGE PAYMENT YEARS----------------------------###"},
    {kBuyerItemRules[6], "    NUMBER OF FAMILIES IN HOME",
     "   G--NUMBER OF FAMILIES IN HOME------------------------###"},
}};

constexpr std::string_view kFamiliesCorrectionRefusal = "NUMBER OF FAMILIES IN HOME CANNOT BE 0";

void refuse(Console& console, const BuyerItem& item, Asking asking) {
  console.beep();
  if (item.rule.letter != 'G') {
    console.printLine();
    console.printLine(item.rule.minimum.refusal);
  } else if (asking == Asking::entry) {
    // At first entry the message comes first and the empty row after it.
    console.printLine(item.rule.minimum.refusal);
    console.printLine();
  } else {
    console.printLine();
    console.printLine(kFamiliesCorrectionRefusal);
    console.printLine();
  }
}

// Each figure accepted is kept at once: the buyer's statistics are the state's from the
// first item on.
void askItem(Console& console, ProgramState& state, std::size_t index, Asking asking) {
  const BuyerItem& item = kItems[index];
  for (;;) {
    const float value = promptNumber(console, item.prompt);
    if (acceptsBuyerItem(item.rule, value)) {
      state.buyer.*item.rule.field = value;
      state.buyerItemsGiven[index] = true;
      keepState(state);
      return;
    }
    refuse(console, item, asking);
  }
}

// Chooses the item to correct: one key A to G, the question repeated after a wrong key.
char chooseItem(Console& console) {
  console.printLine();
  console.printLine("   WHICH LETTERED ITEM ?");
  const int letter = console.readChoiceKey(
      ChoiceForm::letter, 'A', 'G', "   LETTERS FROM A TO G ONLY", "   WHICH LETTERED ITEM ?");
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

  for (std::size_t i = 0; i < kItems.size(); ++i) askItem(console, state, i, Asking::entry);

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

  for (const BuyerItem& item : kItems) {
    console.printLine(formatPicture(item.picture, state.buyer.*item.rule.field));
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
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    if (kItems[i].rule.letter == letter) askItem(console, state, i, Asking::correction);
  }
}

}  // namespace pyrelkin
