#include "closing/closing_cost_entry.hpp"

#include <string_view>

#include "closing/closing_cost_checks.hpp"
#include "console/entry/picture_format.hpp"
#include "console/entry/prompted_entry.hpp"
#include "console/text.hpp"
#include "state/entry_rules.hpp"
#include "state/limit_selection.hpp"
#include "state/rules/payment_factor.hpp"

namespace pyrelkin {

namespace {

constexpr std::string_view kHeadingIndent = "                           ";  // 27 blanks
constexpr std::string_view kOilHeatQuestion = "  DOES THE HOME USE OIL HEAT ?";
constexpr std::string_view kOilHeatPrompt = "    PRESS Y OR N  ";
constexpr std::string_view kFamiliesPrompt = "     NUMBER OF FAMILIES IN HOME";

// The answer to a refused years or rate value.
void refuseTerm(Console& console, PaymentTermCheck check, std::string_view belowOne) {
  refuseValue(console, check == PaymentTermCheck::belowOne ? belowOne : kInterestRateTooHigh);
}

// The mortgage type as typed (either case), asked until it names a programme.
LoanType askMortgageType(Console& console, std::string_view prompt) {
  for (;;) {
    if (const auto type = loanTypeNamed(upperCase(promptText(console, prompt)))) return *type;
    console.beep();
  }
}

void writeHeading(Console& console, std::string_view heading) {
  console.printText(kHeadingIndent);
  console.setScreenColours(kHeadingBackground);
  console.printLine(heading);
}

void writeLabelled(Console& console, std::string_view label, std::string_view text) {
  console.printText(label);
  console.printText(text);
  console.endLine();
}

void writeLabelled(Console& console, std::string_view label, float value) {
  console.printText(label);
  console.printNumber(value);
  console.endLine();
}

}  // namespace

const LoanProgramme& ClosingCostEntry::programme() const {
  return programmeOf(inputs_.mortgageType);
}

bool ClosingCostEntry::limitedToFourFamilies() const { return programme().atMostFourFamilies; }

bool ClosingCostEntry::priceLimitedByCounty() const {
  return programme().limit == ProgrammeLimit::priceCap;
}

void ClosingCostEntry::readLimitsOfType() {
  if (programme().limitsFile.empty()) return;
  keepLimitsRead(limits_.reference, limits_.chfaCounty,
                 readLimits_(console_, inputs_.mortgageType));
  if (priceLimitedByCounty()) {
    // Taken each time the county is chosen.
    // The price cap reads no count of families or members.
    chfaLimit_ = limitsOf(programme(), limits_.reference, 0, 0, limits_.chfaCounty).cap;
  }
}

std::string_view ClosingCostEntry::countyName() const { return chfaCountyName(limits_.chfaCounty); }

bool ClosingCostEntry::enterClosingCostData() {
  console_.clearScreen();
  console_.printLine();
  console_.printLine("                * ENTER NUMBERS ONLY. NO '$' OR ',' ALLOWED *");
  writeHeading(console_, " CLOSING COSTS DATA ");
  console_.printLine();
  console_.printLine();
  console_.setScreenColours(kNormalBackground);

  askMortgageTypeAtEntry();
  askSalesPriceAtEntry();
  if (refuseSalesPriceAboveLimitAtEntry()) return false;

  ClosingCostInputs& inputs = inputs_;
  inputs.annualTaxes = askAtLeastOne(console_, "     ANNUAL REAL ESTATE TAXES", kTaxesBelowOne);
  inputs.annualInsurance =
      askAtLeastOne(console_, "     ESTIMATED ANNUAL COST OF H.O INS.", kInsuranceBelowOne);
  console_.printLine();
  askOilHeat();
  console_.printLine();
  inputs.requesterName = promptText(console_, "     NAME OF BUYER OR AGENT");
  inputs.todaysDate = promptText(console_, "     TODAYS DATE (MO/DAY/YR)");
  askMortgageYears(false);
  askInterestRate("     INTEREST");
  inputs.buyerPoints = promptNumber(console_, "     POINTS TO BUYER ");
  inputs.sellerPoints = promptNumber(console_, "     POINTS TO SELLER");
  inputs.downPaymentPercent = promptNumber(console_, "     DOWN PAYMENT (IN %)");
  askFamiliesQuestion();
  return true;
}

void ClosingCostEntry::askMortgageTypeAtEntry() {
  inputs_.mortgageType = askMortgageType(
      console_, "     MORTGAGE TYPE (ENTER " + menuProgrammeNames("  ", " OR ") + ")");
  readLimitsOfType();
  if (priceLimitedByCounty()) {
    console_.clearScreen();
    console_.printLine();
    console_.printLine();
  }
}

void ClosingCostEntry::askSalesPriceAtEntry() {
  inputs_.salesPrice = askNumberUntil(console_, "     SALES PRICE OF HOME", [&](float value) {
    if (value > 0) return false;
    refuseValue(console_, kSalesPriceZero);
    return true;
  });
}

bool ClosingCostEntry::refuseSalesPriceAboveLimitAtEntry() {
  if (!priceLimitedByCounty() || !(inputs_.salesPrice > chfaLimit())) {
    return false;
  }
  console_.beep();
  console_.printLine();
  console_.printText(kPriceAboveCountyLimitStart);
  console_.printText(countyName());
  console_.printLine(kPriceAboveCountyLimitEnd);
  console_.printLine();
  console_.printLine(kPressEnterToContinue);
  console_.waitForAnyKey();
  return true;
}

void ClosingCostEntry::askOilHeat() {
  console_.printLine(kOilHeatQuestion);
  inputs_.heatingSystem =
      askYesNo(console_, kOilHeatPrompt, false) ? HeatingSystem::oilHeat : HeatingSystem::noOilHeat;
}

void ClosingCostEntry::askMortgageYears(bool correction) {
  // At the first entry the rate is asked after the years: a term is refused there only when
  // even the lowest accepted rate would not fit it, so that some rate can always be entered.
  const float rate = correction ? inputs_.interestRate : kLowestRate;
  const std::string_view prompt =
      correction ? "   MORTGAGE YEARS                   " : "     MORTGAGE YEARS ";
  const std::string_view belowOne = correction ? kYearsBelowOneAtCorrection : kYearsBelowOneAtEntry;
  inputs_.paymentYears = askNumberUntil(console_, prompt, [&](float years) {
    const PaymentTermCheck check = checkPaymentYears(years, rate);
    if (check == PaymentTermCheck::accepted) return false;
    refuseTerm(console_, check, belowOne);
    return true;
  });
}

void ClosingCostEntry::askInterestRate(std::string_view prompt) {
  const float years = inputs_.paymentYears;
  inputs_.interestRate = askNumberUntil(console_, prompt, [&](float rate) {
    const PaymentTermCheck check = checkInterestRate(rate, years);
    if (check == PaymentTermCheck::accepted) return false;
    refuseTerm(console_, check, kInterestRateBelowOne);
    return true;
  });
}

void ClosingCostEntry::askFamiliesQuestion() {
  // Here the message comes first and the empty row after it.
  inputs_.familiesInHome = askNumberUntil(console_, kFamiliesPrompt, [&](float value) {
    std::string_view message;
    if (!(value > 0)) {
      message = kFamiliesZero;
    } else if (limitedToFourFamilies() && value > kMostFamilies) {
      message = kFamiliesAboveFour;
    } else {
      return false;
    }
    console_.beep();
    console_.printLine(message);
    console_.printLine();
    return true;
  });
}

bool ClosingCostEntry::reviewClosingCostInputs() {
  const ClosingCostInputs& inputs = inputs_;
  console_.clearScreen();
  console_.printLine();
  writeHeading(console_, " CLOSING COSTS INPUTS");
  console_.setScreenColours(kNormalBackground);
  console_.printLine();
  console_.printLine();

  writeLabelled(console_,
                "          A-MORTGAGE TYPE (" + menuProgrammeNames(" ", " OR ") + ")-----",
                loanTypeText(inputs.mortgageType));
  console_.printPictureLine("          B-SALES PRICE OF HOME---------------$$###,###",
                            inputs.salesPrice);
  console_.printPictureLine("          C-ANNUAL REAL ESTATE TAXES----------$$###,###",
                            inputs.annualTaxes);
  console_.printPictureLine("          D-ESTIMATED ANNUAL COST OF H.O INS.--$$##,###",
                            inputs.annualInsurance);
  writeLabelled(console_, "          E-HEATING SYSTEM----------------------",
                heatingSystemText(inputs.heatingSystem));
  writeLabelled(console_, "          F-BUYER/AGENT'S NAME------------------", inputs.requesterName);
  writeLabelled(console_, "          G-TODAY'S DATE------------------------", inputs.todaysDate);
  writeLabelled(console_, "          H-MORTGAGE YEARS----------------------", inputs.paymentYears);
  writeLabelled(console_, "          I-INTEREST (IN %)---------------------", inputs.interestRate);
  writeLabelled(console_, "          J-POINTS TO BUYER---------------------", inputs.buyerPoints);
  writeLabelled(console_, "          K-POINTS TO SELLER--------------------", inputs.sellerPoints);
  writeLabelled(console_, "          L-DOWN PAYMENT (IN %)-----------------",
                inputs.downPaymentPercent);
  writeLabelled(console_, "          M-NUMBER OF FAMILIES IN HOME----------",
                inputs.familiesInHome);

  console_.printLine();
  console_.printLine("   DO YOU WISH TO MAKE ANY CORRECTIONS ?");
  return askYesNo(console_, "     PRESS Y OR N  ", true);
}

void showSalesPriceLine(Console& console, float salesPrice) {
  console.clearScreen();
  console.printLine();
  console.printPictureLine("   SALES PRICE =$$###,###", salesPrice);
  console.printLine();
}

void ClosingCostEntry::correctClosingCostItem() {
  console_.printLine();
  console_.printLine("WHICH LETTERED ITEM ?");
  const char letter = static_cast<char>(
      console_.readChoiceKey(ChoiceForm::letter, 'A', 'M', "   LETTERS FROM A TO M ONLY"));
  if (letter != 'A') console_.printLine();

  ClosingCostInputs& inputs = inputs_;
  switch (letter) {
    case 'A':
      correctMortgageType();
      break;
    case 'B':
      correctSalesPrice();
      closingCheck();
      break;
    case 'C':
      inputs.annualTaxes =
          askAtLeastOne(console_, "   ANNUAL REAL ESTATE TAXES         ", kTaxesBelowOne);
      closingCheck();
      break;
    case 'D':
      inputs.annualInsurance =
          askAtLeastOne(console_, "   ESTIMATED ANNUAL COST OF H.O INS.", kInsuranceBelowOne);
      closingCheck();
      break;
    case 'E':
      askOilHeat();
      break;
    case 'F':
      inputs.requesterName = promptText(console_, "   BUYER/AGENT'S NAME               ");
      break;
    case 'G':
      inputs.todaysDate = promptText(console_, "   TODAY'S DATE                     ");
      break;
    case 'H':
      askMortgageYears(true);
      closingCheck();
      break;
    case 'I':
      askInterestRate("   INTEREST (IN %)                  ");
      closingCheck();
      break;
    case 'J':
      inputs.buyerPoints = promptNumber(console_, "   POINTS TO BUYER                  ");
      break;
    case 'K':
      inputs.sellerPoints = promptNumber(console_, "   POINTS TO SELLER                 ");
      break;
    case 'L':
      inputs.downPaymentPercent = promptNumber(console_, "   DOWN PAYMENT (IN %)              ");
      break;
    case 'M':
      correctFamilies();
      closingCheck();
      break;
    default:
      break;
  }
}

void ClosingCostEntry::writeChfaLimitLine() {
  console_.printText("   SALES PRICE CANNOT EXCEED ");
  console_.printNumber(chfaLimit());
  console_.printText(" FOR ");
  console_.printText(countyName());
  console_.printLine(" COUNTY");
}

void ClosingCostEntry::correctSalesPrice() {
  bool noPriceCanPass = false;
  const float price =
      askNumberUntil(console_, "   SALES PRICE OF HOME              ", [&](float value) {
        if (!(value > 0)) {
          refuseValue(console_, kSalesPriceZero);
          return true;
        }
        if (priceLimitedByCounty() && value > chfaLimit()) {
          console_.beep();
          console_.printLine();
          writeChfaLimitLine();
          // A county limit of 0 or less (damaged data in CFHARRAY.SEQ) refuses every price:
          // asking again would never end, so the price stays as it was.
          noPriceCanPass = !(chfaLimit() > 0);
          return !noPriceCanPass;
        }
        return false;
      });
  if (!noPriceCanPass) inputs_.salesPrice = price;
}

void ClosingCostEntry::correctMortgageType() {
  inputs_.mortgageType =
      askMortgageType(console_, "   MORTGAGE TYPE (" + menuProgrammeNames(" ", " OR ") + ")  ");
  readLimitsOfType();
  if (priceLimitedByCounty() && inputs_.salesPrice > chfaLimit()) {
    // A price above the new county's limit must be corrected before anything else.
    console_.beep();
    console_.printLine();
    writeChfaLimitLine();
    correctSalesPrice();
    closingCheck();
    return;
  }
  if (limitedToFourFamilies()) checkFamiliesAfterTypeChange();
}

void ClosingCostEntry::checkFamiliesAfterTypeChange() {
  if (inputs_.familiesInHome > kMostFamilies) {
    console_.beep();
    console_.clearScreen();
    console_.printLine();
    console_.printText(" NUMBER OF FAMILIES CANNOT BE > 4 FOR ");
    console_.printText(programme().name);
    console_.printLine(" MORTGAGE");
    console_.printLine();
    askFamiliesQuestion();
  } else {
    console_.printLine();
  }
}

void ClosingCostEntry::correctFamilies() {
  const float families = promptNumber(console_, "    NUMBER OF FAMILIES IN HOME");
  if (families > 0) {
    inputs_.familiesInHome = families;
    return;
  }
  // A refused number goes on with the families question of the first entry.
  console_.beep();
  console_.printLine(kFamiliesZero);
  console_.printLine();
  askFamiliesQuestion();
}

void ClosingCostEntry::closingCheck() {
  if (!limitedToFourFamilies() || !(inputs_.familiesInHome > kMostFamilies)) return;
  console_.beep();
  console_.clearScreen();
  console_.printLine(kFamiliesAboveFour);
  console_.printLine();
  askFamiliesQuestion();
}

}  // namespace pyrelkin
