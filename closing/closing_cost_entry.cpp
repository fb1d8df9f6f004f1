/*
 * Runs the console dialogue that fills inputs_ item by item, shows the result for review and
 * corrects single items by letter. Item A comes first because it fixes the programme that later
 * checks read, and fetches the limits into limits_ and the county's cap into chfaLimit_. An
 * accepted answer is stored in inputs_ and then handed to keepItem, which copies it into the
 * program state when there is one. Corrections work on the same inputs_ and can lead to a second
 * question, since a new mortgage type may rule out the price or the number of families already
 * entered.
 */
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

// The mortgage type as typed (either case), asked until it names a programme; typed starts the
// first line.
LoanType askMortgageType(Console& console, std::string_view prompt, std::string_view typed) {
  // A refused answer gets a beep and no message. The next line starts empty, so a text taken up
  // from a file is offered once and not again after it has failed.
  for (;; typed = {}) {
    if (const auto type = loanTypeNamed(upperCase(promptText(console, prompt, typed)))) {
      return *type;
    }
    console.beep();
  }
}

// The place is a pointer difference, so item must refer to an element of kClosingItems itself; a
// copy of an item would give a meaningless index.
std::size_t placeOf(const ClosingItem& item) {
  return static_cast<std::size_t>(&item - kClosingItems.data());
}

// One item's value, from one set of items to another.
void copyItem(const ClosingItem& item, const ClosingCostInputs& from, ClosingCostInputs& to) {
  switch (item.kind) {
    case FieldKind::loanType:
      to.mortgageType = from.mortgageType;
      break;
    case FieldKind::heating:
      to.heatingSystem = from.heatingSystem;
      break;
    case FieldKind::text:
      to.*item.text = from.*item.text;
      break;
    case FieldKind::number:
      to.*item.number = from.*item.number;
      break;
    // Nothing is copied for these kinds; keepItem sets the county itself, together with item A.
    case FieldKind::id:
    case FieldKind::county:
    case FieldKind::unfinished:
      break;
  }
}

// The heading colours are still set on return, so the caller must go back to kNormalBackground
// before it prints ordinary lines.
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
  // The qualified name is needed: inside the class the member of the same name hides the free
  // function, and the call with an argument would not compile.
  return pyrelkin::priceLimitedByCounty(inputs_.mortgageType);
}

void ClosingCostEntry::readLimitsOfType() {
  // A type without a limits file leaves limits_ and chfaLimit_ as an earlier type set them. That
  // is why the code that compares a price with chfaLimit() also tests priceLimitedByCounty.
  if (programme().limitsFile.empty()) return;
  keepLimitsRead(limits_.reference, limits_.chfaCounty,
                 readLimits_(console_, inputs_.mortgageType));
  if (priceLimitedByCounty()) {
    // Taken each time the county is chosen.
    // The price cap reads no count of families or members.
    chfaLimit_ = limitsOf(programme(), limits_.reference, 0, 0, limits_.chfaCounty).cap;
  }
}

// The view points into the state's own text, which keepItem clears, so it must be used before the
// item is kept. After that a correction of the item starts with an empty line.
std::string_view ClosingCostEntry::shownAgain(const ClosingItem& item) const {
  if (state_ == nullptr) return {};
  return state_->shownAgain.closing[placeOf(item)];
}

void ClosingCostEntry::keepItem(const ClosingItem& item) {
  if (state_ == nullptr) return;
  std::optional<ClosingInEntry>& kept = state_->closingInEntry;
  if (!kept) {
    // The items taken up and not yet accepted again stay kept until they are.
    kept = ClosingInEntry{state_->lastClosing.value_or(KeptClosingItems{}), {}};
    // This must run before the accepted item's text is cleared below: a text still waiting in
    // shownAgain is what marks an item as given.
    for (std::size_t i = 0; i < kClosingItems.size(); ++i) {
      kept->given[i] = !state_->shownAgain.closing[i].empty();
    }
  }
  const std::size_t place = placeOf(item);
  copyItem(item, inputs_, kept->items.inputs);
  kept->given[place] = true;
  state_->shownAgain.closing[place].clear();
  // The county has no question of its own here, so it is kept or dropped with the mortgage type. A
  // change to a type without a county cap clears the kept county even if limits_ still holds the
  // earlier choice.
  if (item.kind == FieldKind::loanType) {
    const std::size_t county = closingItemIndexOf(FieldKind::county);
    kept->given[county] = priceLimitedByCounty() && limits_.chfaCounty.has_value();
    kept->items.county = kept->given[county] ? limits_.chfaCounty : std::nullopt;
  }
  keepState(*state_);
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

  // The type must be known, and its limits read, before the price is asked. A price above the
  // county's cap ends the entry at item B, with C to M not asked.
  askMortgageTypeAtEntry();
  askAtEntry(closingItem('B'));
  if (refuseSalesPriceAboveLimitAtEntry()) return false;
  askAtEntry(closingItem('C'));
  askAtEntry(closingItem('D'));
  console_.printLine();
  askOilHeat();
  console_.printLine();
  askAtEntry(closingItem('F'));
  askAtEntry(closingItem('G'));
  // The years before the rate: a term is refused here only when even the lowest accepted rate
  // would not fit it, so that some rate can always be entered.
  askAtEntry(closingItem('H'));
  askAtEntry(closingItem('I'));
  askAtEntry(closingItem('J'));
  askAtEntry(closingItem('K'));
  askAtEntry(closingItem('L'));
  askFamiliesQuestion();
  return true;
}

void ClosingCostEntry::askItem(const ClosingItem& item, std::string_view prompt) {
  if (item.kind == FieldKind::text) {
    inputs_.*item.text = promptText(console_, prompt, shownAgain(item));
  } else {
    // inputs_ keeps the old figure until the new one passes, and the check sees the other items as
    // they stand. The interest rate is therefore tested against the payment years in inputs_, both
    // at the first entry and at a correction.
    inputs_.*item.number = askNumberUntil(
        console_, prompt,
        [&](float value) {
          const auto refusal = refusalAtEntry(item, value, inputs_);
          if (refusal) refuseValue(console_, *refusal);
          return refusal.has_value();
        },
        shownAgain(item));
  }
  keepItem(item);
}

void ClosingCostEntry::askAtEntry(const ClosingItem& item) { askItem(item, item.entryPrompt); }

void ClosingCostEntry::askMortgageTypeAtEntry() {
  const ClosingItem& item = closingItem('A');
  inputs_.mortgageType =
      askMortgageType(console_, withMenuProgrammeNames(item.entryPrompt), shownAgain(item));
  // The limits come before keepItem, which stores the county chosen during this read along with
  // the type.
  readLimitsOfType();
  keepItem(item);
  if (priceLimitedByCounty()) {
    console_.clearScreen();
    console_.printLine();
    console_.printLine();
  }
}

// Returns true when the price is refused, the reverse of enterClosingCostData's result. By then
// askAtEntry has already kept the price in the state.
bool ClosingCostEntry::refuseSalesPriceAboveLimitAtEntry() {
  const auto refusal = refusalOfPriceAboveCountyLimit(inputs_.mortgageType, inputs_.salesPrice,
                                                      chfaLimit(), countyName());
  if (!refusal) return false;
  console_.beep();
  console_.printLine();
  console_.printLine(*refusal);
  console_.printLine();
  console_.printLine(kPressEnterToContinue);
  console_.waitForAnyKey();
  return true;
}

void ClosingCostEntry::askOilHeat() {
  const ClosingItem& item = closingItem('E');
  console_.printLine(item.question);
  inputs_.heatingSystem = askYesNo(console_, item.entryPrompt, false, shownAgain(item))
                              ? HeatingSystem::oilHeat
                              : HeatingSystem::noOilHeat;
  keepItem(item);
}

void ClosingCostEntry::correctMortgageYears() {
  const float rate = inputs_.interestRate;
  const ClosingItem& item = closingItem('H');
  // By now a rate has been entered, so the term is tested against that rate and not against
  // kLowestRate as at the first entry.
  inputs_.paymentYears = askNumberUntil(console_, item.correctionPrompt, [&](float years) {
    const auto refusal = refusalOfYearsAtCorrection(years, rate);
    if (refusal) refuseValue(console_, *refusal);
    return refusal.has_value();
  });
  keepItem(item);
}

// Also called from the corrections whenever the number of families has to be asked again; it does
// not return until refusalAtEntry accepts the number for the current mortgage type.
void ClosingCostEntry::askFamiliesQuestion() {
  // Here the message comes first and the empty row after it.
  const ClosingItem& families = closingItem('M');
  inputs_.familiesInHome = askNumberUntil(
      console_, families.entryPrompt,
      [&](float value) {
        const auto refusal = refusalAtEntry(families, value, inputs_);
        if (!refusal) return false;
        console_.beep();
        console_.printLine(*refusal);
        console_.printLine();
        return true;
      },
      shownAgain(families));
  keepItem(families);
}

bool ClosingCostEntry::reviewClosingCostInputs() {
  const ClosingCostInputs& inputs = inputs_;
  console_.clearScreen();
  console_.printLine();
  writeHeading(console_, " CLOSING COSTS INPUTS");
  console_.setScreenColours(kNormalBackground);
  console_.printLine();
  console_.printLine();

  // The rows follow the order of kClosingItems, and the kinds without a row of their own are
  // passed over.
  for (const ClosingItem& item : kClosingItems) {
    switch (item.kind) {
      case FieldKind::loanType:
        writeLabelled(console_, withMenuProgrammeNames(item.review),
                      loanTypeText(inputs.mortgageType));
        break;
      case FieldKind::heating:
        writeLabelled(console_, item.review, heatingSystemText(inputs.heatingSystem));
        break;
      case FieldKind::text:
        writeLabelled(console_, item.review, inputs.*item.text);
        break;
      case FieldKind::number:
        // With reviewPicture the review text is itself the format the number is printed into;
        // otherwise it is a plain label in front of the number.
        if (item.reviewPicture) {
          console_.printPictureLine(item.review, inputs.*item.number);
        } else {
          writeLabelled(console_, item.review, inputs.*item.number);
        }
        break;
      case FieldKind::id:
      case FieldKind::county:
      case FieldKind::unfinished:
        break;
    }
  }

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

  const ClosingItem& item = closingItem(letter);
  switch (letter) {
    case 'A':
      // Item A returns at once because correctMortgageType makes its own check of the families;
      // going on to closingCheck could ask about them twice.
      correctMortgageType();
      return;
    case 'B':
      correctSalesPrice();
      break;
    case 'E':
      askOilHeat();
      break;
    case 'H':
      correctMortgageYears();
      break;
    case 'M':
      correctFamilies();
      break;
    default:
      correctPlainItem(item);
      break;
  }
  if (item.familiesTestedAfterCorrection) closingCheck();
}

void ClosingCostEntry::correctPlainItem(const ClosingItem& item) {
  askItem(item, item.correctionPrompt);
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
  const float price = askNumberUntil(console_, closingItem('B').correctionPrompt, [&](float value) {
    if (const auto refusal = refusalAtEntry(closingItem('B'), value, inputs_)) {
      refuseValue(console_, *refusal);
      return true;
    }
    if (priceLimitedByCounty() && value > chfaLimit()) {
      console_.beep();
      console_.printLine();
      writeChfaLimitLine();
      // A county limit of 0 or less (damaged data in CFHARRAY.SEQ) refuses every price:
      // asking again would never end, so the price stays as it was.
      noPriceCanPass = !(chfaLimit() > 0);
      // Returning false ends the questions although the price was not accepted, and noPriceCanPass
      // then keeps it out of inputs_. With a limit of 120000, a price of 130000 is asked again;
      // with a limit of 0 the message appears once and the old price stays.
      return !noPriceCanPass;
    }
    return false;
  });
  if (!noPriceCanPass) inputs_.salesPrice = price;
  keepItem(closingItem('B'));
}

void ClosingCostEntry::correctMortgageType() {
  inputs_.mortgageType =
      askMortgageType(console_, withMenuProgrammeNames(closingItem('A').correctionPrompt), {});
  // Must come before the price is compared below, since it replaces chfaLimit_ with the cap of the
  // county just chosen.
  readLimitsOfType();
  keepItem(closingItem('A'));
  if (priceLimitedByCounty() && inputs_.salesPrice > chfaLimit()) {
    // A price above the new county's limit must be corrected before anything else.
    console_.beep();
    console_.printLine();
    writeChfaLimitLine();
    correctSalesPrice();
    // The new type may limit the families as well, and this path returns before
    // checkFamiliesAfterTypeChange, so they are tested here once the price is settled.
    closingCheck();
    return;
  }
  if (limitedToFourFamilies()) checkFamiliesAfterTypeChange();
}

void ClosingCostEntry::checkFamiliesAfterTypeChange() {
  if (tooManyFamiliesFor(programme(), inputs_.familiesInHome)) {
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
  const ClosingItem& item = closingItem('M');
  const float families = promptNumber(console_, item.correctionPrompt);
  // Only the minimum is tested at this point. A number too high for the programme is stored, and
  // is caught by closingCheck when the item's familiesTestedAfterCorrection calls for it.
  const auto none = refusalOfMinimum(item.minimum, families);
  if (!none) {
    inputs_.familiesInHome = families;
    keepItem(item);
    return;
  }
  // A refused number goes on with the families question of the first entry.
  console_.beep();
  console_.printLine(*none);
  console_.printLine();
  askFamiliesQuestion();
}

// Tests the number of families already in inputs_ against the current programme, and changes
// nothing on the screen when it fits. Otherwise the question is repeated until a number is
// accepted.
void ClosingCostEntry::closingCheck() {
  if (!tooManyFamiliesFor(programme(), inputs_.familiesInHome)) return;
  console_.beep();
  console_.clearScreen();
  console_.printLine(kFamiliesAboveFour);
  console_.printLine();
  askFamiliesQuestion();
}

}  // namespace pyrelkin
