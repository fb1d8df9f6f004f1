// A record's values taken with the entry screens' rules.
#include "batch/buyer_record.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "batch/input_error.hpp"
#include "closing/closing_cost_checks.hpp"
#include "console/entry/entry_readers.hpp"
#include "console/entry/line_editor.hpp"
#include "console/outside_text.hpp"
#include "console/text.hpp"
#include "reference/reference_loaders.hpp"
#include "state/entry_rules.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

namespace {

using G = FieldGroup;

// A cell that is not a number: the entry line's words, and what it would take.
constexpr std::string_view kNotANumber =
    "Redo from start (not a number: digits with an optional point and sign, no thousands "
    "separator, no $ or %)";

// The longest text an entry line takes.
constexpr std::size_t kLongestText = LineEditor::kMaxLength;

// The fields' positions in kBuyerFields: the id, the buyer's items in kBuyerItems' order, the
// closing-cost items in kClosingItems' order.
namespace slot {
constexpr std::size_t kId = firstFieldOf(FieldGroup::record);
constexpr std::size_t kBuyerFirst = firstFieldOf(FieldGroup::buyer);
constexpr std::size_t kClosingFirst = firstFieldOf(FieldGroup::closing);
}  // namespace slot

// The fields a file must give for their group to be whole: all but the groups' marks of an
// entry not finished, the closing costs' county (asked for CHFA alone, looked at when they are
// taken) and a buyer's item that files may leave out. Found when the program is built.
inline constexpr auto kRequiredForWhole = [] {
  std::array<bool, kBuyerFieldCount> required{};
  for (std::size_t f = 0; f < kBuyerFieldCount; ++f) {
    const BuyerField& field = kBuyerFields[f];
    required[f] =
        field.kind != FieldKind::unfinished &&
        !(field.kind == FieldKind::county && field.group == FieldGroup::closing) &&
        !(field.group == FieldGroup::buyer && kBuyerItems[f - slot::kBuyerFirst].optionalInFiles);
  }
  return required;
}();

}  // namespace

namespace {

std::string_view trimmed(std::string_view text) { return withoutMargins(text); }

bool blank(std::string_view text) {
  for (const char c : text) {
    if (c != ' ') return false;
  }
  return true;
}

// What a JSON value of the wrong kind is called in the message.
std::string_view kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::number:
      return "a number";
    case ValueKind::text:
      return "a string";
    case ValueKind::boolean:
      return "true or false";
    case ValueKind::null:
      return "null";
    case ValueKind::compound:
      return "an object or array";
    case ValueKind::cell:
      break;
  }
  return "a cell";
}

// A double as the entry line rounds it to single precision: a size that rounds beyond the
// largest single is an overflow, and zero is never negative.
std::optional<float> singleOf(double value) {
  constexpr double kOverflowFrom = 0x1.ffffffp127;
  const double size = std::fabs(value);
  if (!(size < kOverflowFrom)) return std::nullopt;
  const float single = size > std::numeric_limits<float>::max()
                           ? std::copysign(std::numeric_limits<float>::max(), value)
                           : static_cast<float>(value);
  return single == 0.0f ? 0.0f : single;
}

// A cell that is a plain decimal (an optional minus, digits with at most one point, at most 64
// characters): read at double precision, as the entry line reads every number, by the
// library's conversion without the entry line's general reader's detours. Anything else goes to
// that reader.
std::optional<double> plainDecimal(std::string_view text) {
  constexpr std::size_t kLongestPlain = 64;
  if (text.empty() || text.size() > kLongestPlain) return std::nullopt;
  const char* const first = text.data();
  const char* const last = first + text.size();
  // The fixed form alone still takes "inf" and "nan"; a plain decimal starts with a digit or
  // its point.
  const char lead = *first == '-' && text.size() > 1 ? first[1] : *first;
  if (!(lead == '.' || (lead >= '0' && lead <= '9'))) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
  if (error != std::errc{} || end != last) return std::nullopt;
  return value;
}

class RecordReader {
 public:
  RecordReader(const FieldRecord& record, BuyerRecord& buyer) : record_(record), buyer_(buyer) {
    given_.fill(nullptr);
    for (std::size_t i = 0; i < record.count; ++i) {
      const FieldValue& value = record.values[i];
      if (given_[value.field] != nullptr) failWithoutValue(value.field, "given twice");
      given_[value.field] = &value;
    }
  }

  // A fault of the field's value: the message names the value as it was read, so that the
  // line of the file can be found and mended.
  [[noreturn]] void fail(std::size_t field, std::string_view message) const {
    const FieldValue* value = given_[field];
    if (value == nullptr || value->kind == ValueKind::compound || value->kind == ValueKind::null) {
      failWithoutValue(field, message);
    }
    throw InputError(record_.line, dottedName(kBuyerFields[field]), std::string(trimmed(message)),
                     std::string(value->text()));
  }

  [[noreturn]] void failWithoutValue(std::size_t field, std::string_view message) const {
    throw InputError(record_.line, dottedName(kBuyerFields[field]), std::string(trimmed(message)));
  }

  const FieldValue& required(std::size_t field) const {
    const FieldValue* value = given_[field];
    if (value == nullptr || (value->kind == ValueKind::cell && blank(value->text()))) {
      failWithoutValue(field, "missing");
    }
    return *value;
  }

  bool given(std::size_t field) const { return given_[field] != nullptr; }

  // Not given, or given as an empty cell.
  bool leftOut(std::size_t field) const {
    const FieldValue* value = given_[field];
    return value == nullptr || (value->kind == ValueKind::cell && blank(value->text()));
  }

  float number(std::size_t field) const {
    const FieldValue& value = required(field);
    std::optional<float> single;
    if (value.kind == ValueKind::number) {
      single = singleOf(value.number);
    } else if (value.kind == ValueKind::cell) {
      if (const auto plain = plainDecimal(value.text())) {
        single = singleOf(*plain);
      } else {
        const NumberReading reading = readNumber(value.text());
        // The entry line's own words, and what it takes instead.
        if (reading.status == NumberStatus::malformed) fail(field, kNotANumber);
        if (reading.status == NumberStatus::accepted) single = reading.value;
      }
    } else {
      fail(field, "wrong type: a number is expected, not " + std::string(kindName(value.kind)));
    }
    if (!single) fail(field, "Overflow");
    return *single;
  }

  std::string_view text(std::size_t field) const {
    const FieldValue& value = given_[field] != nullptr ? *given_[field] : required(field);
    if (value.kind != ValueKind::text && value.kind != ValueKind::cell) {
      fail(field, "wrong type: a string is expected, not " + std::string(kindName(value.kind)));
    }
    return value.text();
  }

  // A number with the entry's refusal of it, if any.
  float checked(std::size_t field, float value, std::optional<std::string_view> refusal) const {
    if (refusal) fail(field, *refusal);
    return value;
  }

  // A county by its number, 1 to 8, or by its name in either case. Digits in a JSON string
  // are the number, as in a CSV cell.
  int county(std::size_t field) const {
    const FieldValue& value = required(field);
    constexpr std::string_view kRefusal = kCountyChoiceRefusal;
    const bool textual = value.kind == ValueKind::cell || value.kind == ValueKind::text;
    if (value.kind == ValueKind::number || (textual && plainDecimal(trimmed(value.text())))) {
      const double number =
          value.kind == ValueKind::number ? value.number : *plainDecimal(trimmed(value.text()));
      if (!(number >= 1 && number <= kChfaCountyCount) || number != std::floor(number)) {
        fail(field, kRefusal);
      }
      return static_cast<int>(number);
    }
    if (value.kind != ValueKind::text && value.kind != ValueKind::cell) {
      fail(field, "wrong type: a county number or name is expected, not " +
                      std::string(kindName(value.kind)));
    }
    const std::string name = upperCase(trimmed(value.text()));
    for (int county = 1; county <= kChfaCountyCount; ++county) {
      if (upperCase(kChfaCountyNames[static_cast<std::size_t>(county)]) == name) return county;
    }
    fail(field, kRefusal);
  }

  void takeBuyer() {
    BuyerProfile& buyer = buyer_.buyer;
    buyer = BuyerProfile{};
    for (std::size_t i = 0; i < kBuyerItems.size(); ++i) {
      const BuyerItem& item = kBuyerItems[i];
      const std::size_t field = slot::kBuyerFirst + i;
      if (item.optionalInFiles && leftOut(field)) continue;
      const float value = number(field);
      buyer.*item.field = checked(field, value, refusalOfBuyerItem(item, value));
    }
    computeMonthlyFigures(buyer);
    buyer_.hasBuyer = true;
  }

  void takeTerms(LoanType type) {
    const LoanProgramme& programme = programmeOf(type);
    ProgrammeTerms& entry = buyer_.terms[static_cast<std::size_t>(type)];
    entry = ProgrammeTerms{};
    // The rate's fit is known only against the buyer's term, and only when that term admits
    // some rate (otherwise the run is refused before any rate is asked).
    std::optional<float> years;
    if (buyer_.hasBuyer && admitsSomeRate(buyer_.buyer.paymentYears)) {
      years = buyer_.buyer.paymentYears;
    }
    // The fields of the programme's group, in the order its entry asks them.
    std::size_t f = firstFieldOf(groupOf(type));
    for (const AskedTerm& asked : programme.terms) {
      if (asked.term->field == nullptr) {
        entry.county = county(f++);
        continue;
      }
      const float value = number(f);
      entry.terms.*asked.term->field = checked(f++, value, refusalOfTerm(asked, value, years));
    }
    buyer_.hasTerms[static_cast<std::size_t>(type)] = true;
  }

  // The items in the order of the first entry, each with its checks there; where the entry
  // only beeps (a type or a heating answer it does not know), the message names what it asks.
  void takeClosing() {
    ClosingItems& items = buyer_.closing;
    items = ClosingItems{};
    for (std::size_t i = 0; i < kClosingItems.size(); ++i) takeClosingItem(i, items);
    buyer_.hasClosing = true;
  }

  // Item i of the closing costs into items, checked against the items before it there.
  void takeClosingItem(std::size_t i, ClosingItems& items) const {
    ClosingCostInputs& inputs = items.inputs;
    const ClosingItem& item = kClosingItems[i];
    const std::size_t f = slot::kClosingFirst + i;
    switch (item.kind) {
      case FieldKind::loanType: {
        const auto type = loanTypeNamed(upperCase(trimmed(text(f))));
        if (!type) fail(f, withMenuProgrammeNames(item.entryPrompt));
        inputs.mortgageType = *type;
        break;
      }
      case FieldKind::county:
        // Asked for CHFA only; for another type it is not read.
        if (priceLimitedByCounty(inputs.mortgageType)) items.county = county(f);
        break;
      case FieldKind::heating: {
        const auto heating = heatingSystemNamed(upperCase(trimmed(text(f))));
        if (!heating) fail(f, item.entryPrompt);
        inputs.heatingSystem = *heating;
        break;
      }
      case FieldKind::text:
        // Typed texts keep every letter of one column and no control character; so does a
        // file's (screenTextFrom). A typed answer loses its leading and trailing blanks, and so
        // does a file's; the quotes and the comma the entry line treats apart are typing's, and a
        // file's text is taken as it stands.
        inputs.*item.text = trimmed(screenTextFrom(text(f), kLongestText));
        break;
      case FieldKind::number: {
        const float value = number(f);
        inputs.*item.number = checked(f, value, refusalAtEntry(item, value, inputs));
        break;
      }
      case FieldKind::id:
      case FieldKind::unfinished:
        break;
    }
  }

  // The refusal of one field's value as the entry asks it after what the record holds of the
  // fields asked before it (the buyer's term of years for a programme's rate, the closing
  // items before it for a closing item); a field before it that is missing or refused counts as
  // not typed. Nothing when the value is taken.
  std::optional<std::string> refusalOf(std::size_t field) const {
    const BuyerField& asked = kBuyerFields[field];
    try {
      if (asked.group == G::buyer) {
        const BuyerItem& item = kBuyerItems[field - slot::kBuyerFirst];
        const float value = number(field);
        checked(field, value, refusalOfBuyerItem(item, value));
      } else if (asked.group == G::closing) {
        ClosingItems items;
        const std::size_t place = field - slot::kClosingFirst;
        for (std::size_t i = 0; i < place; ++i) {
          try {
            if (!leftOut(slot::kClosingFirst + i)) takeClosingItem(i, items);
          } catch (const InputError&) {
          }
        }
        // The county is asked of CHFA alone: asked alone, it is checked as CHFA's.
        if (kClosingItems[place].kind == FieldKind::county) {
          county(field);
        } else {
          takeClosingItem(place, items);
        }
      } else {
        refuseTerm(asked.group, field);
      }
    } catch (const InputError& error) {
      return std::string(error.what());
    }
    return std::nullopt;
  }

  // The buyer's term of years as the record holds it, when it is taken and admits some rate.
  std::optional<float> yearsForRates() const {
    for (std::size_t i = 0; i < kBuyerItems.size(); ++i) {
      const BuyerItem& item = kBuyerItems[i];
      const std::size_t f = slot::kBuyerFirst + i;
      if (item.field != &BuyerProfile::paymentYears || leftOut(f)) continue;
      try {
        const float years = number(f);
        if (!refusalOfBuyerItem(item, years) && admitsSomeRate(years)) return years;
      } catch (const InputError&) {
      }
    }
    return std::nullopt;
  }

  // A programme's term, checked as takeTerms checks it.
  void refuseTerm(FieldGroup group, std::size_t field) const {
    for (const LoanProgramme& row : kLoanProgrammes) {
      if (groupOf(row.type) != group) continue;
      const AskedTerm& asked = row.terms[field - firstFieldOf(group)];
      if (asked.term->field == nullptr) {
        county(field);
        return;
      }
      const float value = number(field);
      checked(field, value, refusalOfTerm(asked, value, yearsForRates()));
    }
  }

  // Whether the group's mark says its entry was not finished: true or false (an empty cell,
  // or none, is false).
  bool markedUnfinished(FieldGroup group) const {
    const std::size_t field = unfinishedFieldOf(group);
    if (field == kBuyerFieldCount || leftOut(field)) return false;
    const FieldValue& value = *given_[field];
    if (value.kind == ValueKind::boolean) return value.text() == "true";
    if (value.kind == ValueKind::cell || value.kind == ValueKind::text) {
      const std::string text = upperCase(trimmed(value.text()));
      if (text == "TRUE" || text == "FALSE") return text == "TRUE";
      fail(field, "true or false is expected");
    }
    fail(field, "wrong type: true or false is expected, not " + std::string(kindName(value.kind)));
  }

  // What keeps a group the record holds from being taken whole: the first of its fields a file
  // must give that is left out, or its mark of an entry not finished; empty when it is whole.
  // The closing costs' county is asked for CHFA alone, and is looked at when they are taken.
  std::string unfinishedPart(FieldGroup group) const {
    const GroupFields& fields = kGroupFields[static_cast<std::size_t>(group)];
    for (std::size_t f = fields.first; f < fields.end; ++f) {
      if (kRequiredForWhole[f] && leftOut(f)) return dottedName(kBuyerFields[f]) + ": missing";
    }
    if (markedUnfinished(group)) return std::string(groupName(group)) + ": unfinished";
    return {};
  }

  void takeId() {
    buyer_.id.clear();
    if (!given(slot::kId)) return;
    const FieldValue& value = *given_[slot::kId];
    if (value.kind != ValueKind::text && value.kind != ValueKind::cell &&
        value.kind != ValueKind::number) {
      fail(slot::kId,
           "wrong type: a string or number is expected, not " + std::string(kindName(value.kind)));
    }
    // Carried to the outputs (UTF-8 in every format), where no control character may reach a
    // terminal.
    buyer_.id = utf8TextFrom(value.text(), kLongestText);
  }

 private:
  const FieldRecord& record_;
  BuyerRecord& buyer_;
  std::array<const FieldValue*, kBuyerFieldCount> given_;
};

}  // namespace

std::optional<std::string> refusalOfField(const FieldRecord& record, std::size_t field) {
  BuyerRecord unused;
  return RecordReader(record, unused).refusalOf(field);
}

void takeBuyerRecord(const FieldRecord& record, const NeededGroups& needed, BuyerRecord& buyer) {
  RecordReader reader(record, buyer);
  reader.takeId();
  buyer.hasBuyer = false;
  buyer.hasTerms.fill(false);
  buyer.hasClosing = false;
  // Each group in its turn: one asked for whose object is missing is named as a whole; one in
  // part is taken only when the run needs it whole (its first missing field is then the fault).
  auto take = [&](FieldGroup group, auto&& read) {
    const auto index = static_cast<std::size_t>(group);
    const Need need = needed[index];
    buyer.unfinished[index].clear();
    if (!record.groupsHeld[index]) {
      // An object missing is named; the buyer's items, which have none, by the first of them.
      const std::string missing = groupName(group).empty()
                                      ? dottedName(kBuyerFields[firstFieldOf(group)])
                                      : std::string(groupName(group));
      // Of the default set, a programme without its object is refused alone, as one whose
      // object holds part of its terms is: a kept file of a session that ran some of the
      // programmes is read, never refused whole.
      if (need == Need::whenComplete) {
        buyer.unfinished[index] = missing + ": missing";
      } else if (need != Need::notNeeded) {
        throw InputError(record.line, missing, "missing");
      }
      return;
    }
    if (need == Need::whole) {
      read();
      if (reader.markedUnfinished(group)) {
        throw InputError(record.line, std::string(groupName(group)),
                         "unfinished: its entry was not completed");
      }
      return;
    }
    std::string part = reader.unfinishedPart(group);
    if (part.empty()) {
      read();
    } else if (need == Need::whenComplete) {
      buyer.unfinished[index] = std::move(part);
    }
  };
  take(G::buyer, [&] { reader.takeBuyer(); });
  for (const LoanProgramme& row : kLoanProgrammes) {
    take(groupOf(row.type), [&] { reader.takeTerms(row.type); });
  }
  take(G::closing, [&] { reader.takeClosing(); });
}

}  // namespace pyrelkin
