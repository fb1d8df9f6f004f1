#include "closing/closing_cost_entry.hpp"

#include <string_view>

#include "closing/closing_cost_computation.hpp"
#include "console/entry/picture_format.hpp"
#include "console/entry/prompted_entry.hpp"
#include "console/text.hpp"

namespace pyrelkin {

namespace {

constexpr std::string_view kHeadingIndent = "                           ";  // 27 blanks
constexpr std::string_view kOilHeatQuestion = "  DOES THE HOME USE OIL HEAT ?";
constexpr std::string_view kOilHeatPrompt = "    PRESS Y OR N  ";
constexpr std::string_view kFamiliesPrompt = "     NUMBER OF FAMILIES IN HOME";
constexpr std::string_view kFamiliesZero = "    NUMBER OF FAMILIES CANNOT BE 0";
constexpr std::string_view kFamiliesAboveFour = "    NUMBER OF FAMILIES CANNOT EXCEED 4";
constexpr std::string_view kSalesPriceZero = "   SALES PRICE OF HOME CANNOT BE 0";
constexpr std::string_view kTaxesBelowOne = "    ANNUAL REAL ESTATE TAXES CANNOT BE LESS THAN 1.00";
constexpr std::string_view kInsuranceBelowOne =
    "    ANNUAL COST OF H.O INS. CANNOT BE LESS THAN 1.00";
constexpr std::string_view kRateBelowOne = "    INTEREST RATE CANNOT BE LESS THAN 1.00";
// A rate (or a term) for which the growth of the payment factor leaves single precision: every
// figure would be infinite or not a number.
constexpr std::string_view kRateTooHigh = "    INTEREST RATE TOO HIGH";
// The first entry spells the years message with MORTGAGE, the correction with MORGAGE; offices
// know both as they stand.
constexpr std::string_view kYearsBelowOneAtEntry =
    "    MORTGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00";
constexpr std::string_view kYearsBelowOneAtCorrection =
    "    MORGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00";
// The lowest rate item I accepts: a term that does not fit even with it fits with no rate.
constexpr float kLowestRate = 1;

bool isMortgageType(std::string_view type) {
  return type == "CONV" || type == "VA" || type == "FHA" || type == "CHFA";
}

// The reaction to a refused value: beep, an empty row and the message.
void refuse(Console& console, std::string_view message) {
  console.beep();
  console.printLine();
  console.printLine(message);
}

// Asks until the value passes; refused(value) writes its reaction and returns true for a value
// that does not.
template <typename Refusal>
float askNumber(Console& console, std::string_view prompt, Refusal refused) {
  for (;;) {
    const float value = promptNumber(console, prompt);
    if (!refused(value)) return value;
  }
}

// Asks a number that must be 1 or more.
float askAtLeastOne(Console& console, std::string_view prompt, std::string_view message) {
  return askNumber(console, prompt, [&](float value) {
    if (value >= 1) return false;
    refuse(console, message);
    return true;
  });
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

void writePictureLine(Console& console, std::string_view picture, float value) {
  console.printPicture(picture, value);
  console.endLine();
}

}  // namespace

bool ClosingCostEntry::isInsuredLoan() const {
  const std::string& type = state_.closingInputs.mortgageType;
  return type == "FHA" || type == "CHFA";
}

void ClosingCostEntry::takeChfaLimit() {
  const float county = state_.reference.chfaCounty;
  chfaLimit_ = 0;
  if (county >= 1 && county <= kChfaCountyCount) {
    chfaLimit_ = state_.reference
                     .chfaCounties[static_cast<std::size_t>(county)][chfa_column::kSalesPriceLimit];
  }
}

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

  BuyerProfile& buyer = state_.buyer;
  ClosingCostInputs& inputs = state_.closingInputs;
  buyer.annualTaxes = askAtLeastOne(console_, "     ANNUAL REAL ESTATE TAXES", kTaxesBelowOne);
  buyer.annualInsurance =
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
  for (;;) {
    const std::string type =
        upperCase(promptText(console_, "     MORTGAGE TYPE (ENTER CONV  VA  FHA OR CHFA)"));
    if (isMortgageType(type)) {
      state_.closingInputs.mortgageType = type;
      break;
    }
    console_.beep();
  }
  const std::string& type = state_.closingInputs.mortgageType;
  if (type == "VA") loads_.loadVa(console_, state_);
  if (type == "FHA") loads_.loadFha(console_, state_);
  if (type == "CHFA") {
    loads_.loadChfa(console_, state_);
    takeChfaLimit();
    console_.clearScreen();
    console_.printLine();
    console_.printLine();
  }
}

void ClosingCostEntry::askSalesPriceAtEntry() {
  state_.closingInputs.salesPrice =
      askNumber(console_, "     SALES PRICE OF HOME", [&](float value) {
        if (value > 0) return false;
        refuse(console_, kSalesPriceZero);
        return true;
      });
}

bool ClosingCostEntry::refuseSalesPriceAboveLimitAtEntry() {
  if (state_.closingInputs.mortgageType != "CHFA" ||
      !(state_.closingInputs.salesPrice > chfaLimit())) {
    return false;
  }
  console_.beep();
  console_.printLine();
  console_.printText("SALES PRICE EXCEEDS LIMIT FOR ");
  console_.printText(state_.reference.chfaCountyName);
  console_.printLine(" COUNTY");
  console_.printLine();
  console_.printLine("   Press the enter or return key to continue.");
  console_.waitForAnyKey();
  return true;
}

void ClosingCostEntry::askOilHeat() {
  console_.printLine(kOilHeatQuestion);
  state_.closingInputs.heatingSystem =
      askYesNo(console_, kOilHeatPrompt, false) == "Y" ? "OH" : "NO OIL HEAT";
}

void ClosingCostEntry::askMortgageYears(bool correction) {
  // At the first entry the rate is asked after the years: a term is refused there only when
  // even the lowest accepted rate would not fit it, so that some rate can always be entered.
  const float rate = correction ? state_.closingInputs.interestRate : kLowestRate;
  const std::string_view prompt =
      correction ? "   MORTGAGE YEARS                   " : "     MORTGAGE YEARS ";
  const std::string_view belowOne = correction ? kYearsBelowOneAtCorrection : kYearsBelowOneAtEntry;
  state_.buyer.paymentYears = askNumber(console_, prompt, [&](float value) {
    if (!(value >= 1)) {
      refuse(console_, belowOne);
      return true;
    }
    if (!paymentGrowthFits(rate, value)) {
      refuse(console_, kRateTooHigh);
      return true;
    }
    return false;
  });
}

void ClosingCostEntry::askInterestRate(std::string_view prompt) {
  const float years = state_.buyer.paymentYears;
  state_.closingInputs.interestRate = askNumber(console_, prompt, [&](float value) {
    if (!(value >= 1)) {
      refuse(console_, kRateBelowOne);
      return true;
    }
    if (!paymentGrowthFits(value, years)) {
      refuse(console_, kRateTooHigh);
      return true;
    }
    return false;
  });
}

void ClosingCostEntry::askFamiliesQuestion() {
  // Here the message comes first and the empty row after it.
  state_.buyer.familiesInHome = askNumber(console_, kFamiliesPrompt, [&](float value) {
    std::string_view message;
    if (!(value > 0)) {
      message = kFamiliesZero;
    } else if (isInsuredLoan() && value > 4) {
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

std::string ClosingCostEntry::reviewClosingCostInputs() {
  const ClosingCostInputs& inputs = state_.closingInputs;
  const BuyerProfile& buyer = state_.buyer;
  console_.clearScreen();
  console_.printLine();
  writeHeading(console_, " CLOSING COSTS INPUTS");
  console_.setScreenColours(kNormalBackground);
  console_.printLine();
  console_.printLine();

  writeLabelled(console_, "          A-MORTGAGE TYPE (CONV VA FHA OR CHFA)-----",
                inputs.mortgageType);
  writePictureLine(console_, "          B-SALES PRICE OF HOME---------------$$###,###",
                   inputs.salesPrice);
  writePictureLine(console_, "          C-ANNUAL REAL ESTATE TAXES----------$$###,###",
                   buyer.annualTaxes);
  writePictureLine(console_, "          D-ESTIMATED ANNUAL COST OF H.O INS.--$$##,###",
                   buyer.annualInsurance);
  writeLabelled(console_, "          E-HEATING SYSTEM----------------------", inputs.heatingSystem);
  writeLabelled(console_, "          F-BUYER/AGENT'S NAME------------------", inputs.requesterName);
  writeLabelled(console_, "          G-TODAY'S DATE------------------------", inputs.todaysDate);
  writeLabelled(console_, "          H-MORTGAGE YEARS----------------------", buyer.paymentYears);
  writeLabelled(console_, "          I-INTEREST (IN %)---------------------", inputs.interestRate);
  writeLabelled(console_, "          J-POINTS TO BUYER---------------------", inputs.buyerPoints);
  writeLabelled(console_, "          K-POINTS TO SELLER--------------------", inputs.sellerPoints);
  writeLabelled(console_, "          L-DOWN PAYMENT (IN %)-----------------",
                inputs.downPaymentPercent);
  writeLabelled(console_, "          M-NUMBER OF FAMILIES IN HOME----------", buyer.familiesInHome);

  console_.printLine();
  console_.printLine("   DO YOU WISH TO MAKE ANY CORRECTIONS ?");
  return askYesNo(console_, "     PRESS Y OR N  ", true);
}

void ClosingCostEntry::showSalesPriceLine() {
  console_.clearScreen();
  console_.printLine();
  writePictureLine(console_, "   SALES PRICE =$$###,###", state_.closingInputs.salesPrice);
  console_.printLine();
}

void ClosingCostEntry::correctClosingCostItem() {
  console_.printLine();
  console_.printLine("WHICH LETTERED ITEM ?");
  const char letter = static_cast<char>(
      console_.readChoiceKey(ChoiceForm::letter, 'A', 'M', "   LETTERS FROM A TO M ONLY"));
  if (letter != 'A') console_.printLine();

  ClosingCostInputs& inputs = state_.closingInputs;
  BuyerProfile& buyer = state_.buyer;
  switch (letter) {
    case 'A':
      correctMortgageType();
      break;
    case 'B':
      correctSalesPrice();
      closingCheck();
      break;
    case 'C':
      buyer.annualTaxes =
          askAtLeastOne(console_, "   ANNUAL REAL ESTATE TAXES         ", kTaxesBelowOne);
      closingCheck();
      break;
    case 'D':
      buyer.annualInsurance =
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
  console_.printText(state_.reference.chfaCountyName);
  console_.printLine(" COUNTY");
}

void ClosingCostEntry::correctSalesPrice() {
  bool noPriceCanPass = false;
  const float price = askNumber(console_, "   SALES PRICE OF HOME              ", [&](float value) {
    if (!(value > 0)) {
      refuse(console_, kSalesPriceZero);
      return true;
    }
    if (state_.closingInputs.mortgageType == "CHFA" && value > chfaLimit()) {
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
  if (!noPriceCanPass) state_.closingInputs.salesPrice = price;
}

void ClosingCostEntry::correctMortgageType() {
  std::string type;
  for (;;) {
    type = upperCase(promptText(console_, "   MORTGAGE TYPE (CONV VA FHA OR CHFA)  "));
    if (isMortgageType(type)) break;
    console_.beep();
  }
  state_.closingInputs.mortgageType = type;
  if (type == "CONV") return;
  if (type == "VA") {
    loads_.loadVa(console_, state_);
    return;
  }
  if (type == "CHFA") {
    loads_.loadChfa(console_, state_);
    takeChfaLimit();
    if (state_.closingInputs.salesPrice > chfaLimit()) {
      // A price above the new county's limit must be corrected before anything else.
      console_.beep();
      console_.printLine();
      writeChfaLimitLine();
      correctSalesPrice();
      closingCheck();
      return;
    }
  } else {
    loads_.loadFha(console_, state_);
  }
  checkFamiliesAfterTypeChange();
}

void ClosingCostEntry::checkFamiliesAfterTypeChange() {
  if (state_.buyer.familiesInHome > 4) {
    console_.beep();
    console_.clearScreen();
    console_.printLine();
    console_.printText(" NUMBER OF FAMILIES CANNOT BE > 4 FOR ");
    console_.printText(state_.closingInputs.mortgageType);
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
    state_.buyer.familiesInHome = families;
    return;
  }
  // A refused number goes on with the families question of the first entry.
  console_.beep();
  console_.printLine(kFamiliesZero);
  console_.printLine();
  askFamiliesQuestion();
}

void ClosingCostEntry::closingCheck() {
  if (!isInsuredLoan() || !(state_.buyer.familiesInHome > 4)) return;
  console_.beep();
  console_.clearScreen();
  console_.printLine(kFamiliesAboveFour);
  console_.printLine();
  askFamiliesQuestion();
}

}  // namespace pyrelkin
