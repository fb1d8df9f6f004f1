#include "app/buyer_statistics.hpp"

#include <array>
#include <string_view>

#include "console/entry/picture_format.hpp"
#include "console/entry/prompted_entry.hpp"

namespace pyrelkin {

namespace {

// When an item is asked: at first entry, or as a correction from the review (item G words its
// refusal differently then).
enum class Asking { entry, correction };

struct BuyerItem {
  char letter;
  float BuyerProfile::*field;
  std::string_view prompt;
  std::string_view picture;
  // The smallest accepted value and whether it is itself accepted ("1 or more") or not
  // ("greater than 0"). Child care has no check at all.
  bool checked;
  float limit;
  bool limitAccepted;
  std::string_view refusal;
};

constexpr std::array<BuyerItem, 7> kItems = {{
    {'A', &BuyerProfile::annualSalary, "    ANNUAL SALARY",
     "   A--ANNUAL SALARY-------------------------------$$###,###", true, 0, false,
     "   ANNUAL SALARY CANNOT BE 0"},
    {'B', &BuyerProfile::familyMembers, "    NUMBER OF FAMILY MEMBERS",
     "   B--NUMBER OF FAMILY MEMBERS--------------------------###", true, 0, false,
     "   NUMBER OF FAMILY MEMBERS CANNOT BE 0"},
    {'C', &BuyerProfile::childCareMonthly, "    MONTHLY CHILD CARE EXPENSES",
     "   C--MONTHLY CHILD CARE EXPENSES-----------------$$###,###", false, 0, false, ""},
    {'D', &BuyerProfile::annualTaxes, "    ANNUAL REAL ESTATE TAXES",
     "   D--ANNUAL REAL ESTATE TAXES--------------------$$###,###", true, 1, true,
     "    ANNUAL REAL ESTATE TAXES CANNOT BE LESS THAN 1.00"},
    {'E', &BuyerProfile::annualInsurance, "    ESTIMATED ANNUAL COST OF H.O INS.",
     "   E--ESTIMATED ANNUAL COST OF H.O INS.------------$$##,###", true, 1, true,
     "    ANNUAL COST OF H.O INS. CANNOT BE LESS THAN 1.00"},
    // "MORGAGE" is how the program has always spelt this message; offices know it so.
    {'F', &BuyerProfile::paymentYears, "    MORTGAGE PAYMENT YEARS",
     "   F--MORTGAGE PAYMENT YEARS----------------------------###", true, 1, true,
     "    MORGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00"},
    {'G', &BuyerProfile::familiesInHome, "    NUMBER OF FAMILIES IN HOME",
     "   G--NUMBER OF FAMILIES IN HOME------------------------###", true, 0, false,
     "    NUMBER OF FAMILIES CANNOT BE 0"},
}};

constexpr std::string_view kFamiliesCorrectionRefusal = "NUMBER OF FAMILIES IN HOME CANNOT BE 0";

bool accepted(const BuyerItem& item, float value) {
  if (!item.checked) return true;
  return item.limitAccepted ? value >= item.limit : value > item.limit;
}

void refuse(Console& console, const BuyerItem& item, Asking asking) {
  console.beep();
  if (item.letter != 'G') {
    console.printLine();
    console.printLine(item.refusal);
  } else if (asking == Asking::entry) {
    // At first entry the message comes first and the empty row after it.
    console.printLine(item.refusal);
    console.printLine();
  } else {
    console.printLine();
    console.printLine(kFamiliesCorrectionRefusal);
    console.printLine();
  }
}

void askItem(Console& console, BuyerProfile& buyer, const BuyerItem& item, Asking asking) {
  for (;;) {
    const float value = promptNumber(console, item.prompt);
    if (accepted(item, value)) {
      buyer.*item.field = value;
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

  for (const BuyerItem& item : kItems) askItem(console, state.buyer, item, Asking::entry);

  while (showBuyerReview(console, state) == "Y") {
    correctBuyerItem(console, state.buyer, chooseItem(console));
  }
  computeMonthlyFigures(state.buyer);
}

std::string showBuyerReview(Console& console, ProgramState& state) {
  console.clearScreen();
  console.printText(std::string(18, ' '));
  console.setScreenColours(kHeadingBackground);
  console.printText("B U Y E R   I N P U T   S T A T I S T I C S");
  console.setScreenColours(kNormalBackground);
  console.printLine();
  console.printLine();

  for (const BuyerItem& item : kItems) {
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

void correctBuyerItem(Console& console, BuyerProfile& buyer, char letter) {
  for (const BuyerItem& item : kItems) {
    if (item.letter == letter) askItem(console, buyer, item, Asking::correction);
  }
}

void computeMonthlyFigures(BuyerProfile& buyer) {
  buyer.monthlyInsurance = buyer.annualInsurance / 12.0f;
  buyer.monthlyTaxes = buyer.annualTaxes / 12.0f;
  buyer.monthlyIncome = buyer.annualSalary / 12.0f;
}

}  // namespace pyrelkin
