// The interactive program's state kept as a buyer file, and taken up again.
#include "app/kept_buyer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "batch/buyer_fields.hpp"
#include "batch/buyer_record.hpp"
#include "batch/figure_text.hpp"
#include "batch/input_error.hpp"
#include "batch/record_source.hpp"
#include "closing/closing_cost_checks.hpp"
#include "console/entry/entry_readers.hpp"
#include "console/entry/line_editor.hpp"
#include "console/outside_text.hpp"
#include "console/terminal/code_page.hpp"
#include "console/text.hpp"
#include "state/entry_rules.hpp"

namespace pyrelkin {

namespace {

using Json = nlohmann::ordered_json;

// The buyer's items and the closing-cost items stand in the field table in their tables' order.
constexpr std::size_t kBuyerFirst = firstFieldOf(FieldGroup::buyer);
constexpr std::size_t kClosingFirst = firstFieldOf(FieldGroup::closing);
static_assert(kBuyerFirst + kBuyerItemCount == firstFieldOf(groupOf(kLoanProgrammes[0].type)));
static_assert(kClosingFirst + kClosingItems.size() + 1 == kBuyerFieldCount);

// A figure as the file holds it: a whole figure as a whole number, any other as the shortest
// decimal that reads back to the same single (the digits the subcommands' outputs write).
Json figure(float value) {
  constexpr double kWholeUpTo = 9007199254740992.0;  // 2^53
  if (value == std::floor(value) && std::fabs(value) < kWholeUpTo) {
    return Json(static_cast<std::int64_t>(value));
  }
  char text[kLongestFigure + 1];
  char* const end = writeFigure(text, value);
  double decimal = 0;
  std::from_chars(text, end, decimal);
  // The double the reader takes is rounded to a single once more: kept exact if that would
  // not give the same single.
  if (static_cast<float>(decimal) != value) decimal = static_cast<double>(value);
  return Json(decimal);
}

// Puts a value under the field's name, in its group's object.
class KeptFields {
 public:
  void put(std::size_t field, Json value) {
    const BuyerField& f = kBuyerFields[field];
    const std::string_view group = groupName(f.group);
    if (group.empty()) {
      json_[std::string(f.name)] = std::move(value);
    } else {
      json_[std::string(group)][std::string(f.name)] = std::move(value);
    }
  }
  const Json& json() const { return json_; }

 private:
  Json json_ = Json::object();
};

Json countyName(int county) {
  return Json(std::string(kChfaCountyNames[static_cast<std::size_t>(county)]));
}

Json text(const std::string& screenText) { return Json(utf8FromCodePage(screenText)); }

// A value that every rule of its field takes, put in the place of a field not given so that a
// group given in part is checked by the same reader as a whole one; nothing of it is taken.
void addStandIn(FieldRecord& record, std::size_t field) {
  if (kBuyerFields[field].kind == FieldKind::unfinished) return;
  FieldValue& value = record.add();
  value.field = field;
  switch (kBuyerFields[field].kind) {
    case FieldKind::id:
    case FieldKind::text:
      value.kind = ValueKind::text;
      value.keep("");
      break;
    case FieldKind::number:
    case FieldKind::county:
      value.kind = ValueKind::number;
      value.number = 1;
      value.keep("1");
      break;
    case FieldKind::loanType:
      value.kind = ValueKind::text;
      value.keep(loanTypeText(LoanType::conv));
      break;
    case FieldKind::heating:
      value.kind = ValueKind::text;
      value.keep("N");
      break;
    case FieldKind::unfinished:
      break;
  }
}

// The years a reader of the kept file checks the programmes' rates against, as it reads them:
// the buyer's payment years when the file holds the buyer's items (a buyer given in part is
// taken up with a stand-in of 1 for an item not given) and those years admit some rate.
std::optional<float> yearsRatesAreCheckedAgainst(const ProgramState& state) {
  const bool anyGiven = std::find(state.buyerItemsGiven.begin(), state.buyerItemsGiven.end(),
                                  true) != state.buyerItemsGiven.end();
  if (!anyGiven) return std::nullopt;
  std::size_t years = 0;
  while (kBuyerItems[years].field != &BuyerProfile::paymentYears) ++years;
  const float paymentYears = state.buyerItemsGiven[years] ? state.buyer.paymentYears : 1.0f;
  if (!admitsSomeRate(paymentYears)) return std::nullopt;
  return paymentYears;
}

// In a buyer given in part, an item that holds what a computed estimate crossed in was typed
// at menu F, not yet at menu A: the menu A an uninterrupted session goes on to asks it empty,
// so a session taken up does too. A whole buyer's items all show again.
void hideCrossedBuyerItems(ProgramState& state, const ClosingCostInputs& estimate) {
  const auto& given = state.buyerItemsGiven;
  if (std::find(given.begin(), given.end(), false) == given.end()) return;
  for (const ClosingItem& item : kClosingItems) {
    if (item.crossesInto == nullptr) continue;
    for (std::size_t i = 0; i < kBuyerItems.size(); ++i) {
      if (kBuyerItems[i].field == item.crossesInto &&
          state.buyer.*item.crossesInto == estimate.*item.number) {
        state.shownAgain.buyer[i].clear();
      }
    }
  }
}

// A figure as its entry line shows it typed: the shortest digits that read back to it.
std::string typedFigure(float value) {
  char digits[kLongestFigure + 1];
  return std::string(digits, writeFigure(digits, value));
}

// A text as its entry line shows it typed: in double quotes when the line would read it
// otherwise (blanks around it, a comma, a leading quote).
std::string typedText(const std::string& text) {
  if (readTextItem(text) == text) return text;
  return "\"" + text + "\"";
}

// A closing-cost item as its entry line shows it typed (the county is chosen by a key: none).
std::string typedItem(const ClosingItem& item, const ClosingCostInputs& inputs) {
  switch (item.kind) {
    case FieldKind::loanType:
      return std::string(loanTypeText(inputs.mortgageType));
    case FieldKind::heating:
      return inputs.heatingSystem == HeatingSystem::oilHeat ? "Y" : "N";
    case FieldKind::text:
      return typedText(inputs.*item.text);
    case FieldKind::number:
      return typedFigure(inputs.*item.number);
    case FieldKind::id:
    case FieldKind::county:
    case FieldKind::unfinished:
      break;
  }
  return {};
}

}  // namespace

nlohmann::ordered_json keptBuyerFields(const ProgramState& state, std::string_view id) {
  KeptFields kept;
  if (!id.empty()) kept.put(firstFieldOf(FieldGroup::record), Json(std::string(id)));
  for (std::size_t i = 0; i < kBuyerItemCount; ++i) {
    if (state.buyerItemsGiven[i]) {
      kept.put(kBuyerFirst + i, figure(state.buyer.*kBuyerItems[i].field));
    }
  }
  // Each programme's fields in the order its entry asks them, as the reader takes them. A term
  // the buyer's figures now refuse (a rate too high for the years typed since) is left out, so
  // that the file is always taken up: its run is kept unfinished, to be asked again.
  const std::optional<float> years = yearsRatesAreCheckedAgainst(state);
  for (const LoanProgramme& row : kLoanProgrammes) {
    const auto index = static_cast<std::size_t>(row.type);
    const std::optional<TermsInEntry>& inEntry = state.termsInEntry[index];
    const std::optional<LoanTerms>& last = state.lastTerms[index];
    const FieldGroup group = groupOf(row.type);
    bool unfinished = inEntry.has_value();
    std::size_t f = firstFieldOf(group);
    for (std::size_t place = 0; place < row.terms.size(); ++place, ++f) {
      const AskedTerm& asked = row.terms[place];
      if (asked.term->field == nullptr) {
        if (state.chfaCounty) kept.put(f, countyName(*state.chfaCounty));
        continue;
      }
      if (!inEntry && !last) continue;
      if (inEntry && !inEntry->given[place]) continue;
      const float value = inEntry ? inEntry->terms.*asked.term->field : (*last).*asked.term->field;
      if (refusalOfTerm(asked, value, years)) {
        unfinished = true;
      } else {
        kept.put(f, figure(value));
      }
    }
    if (unfinished) kept.put(unfinishedFieldOf(group), Json(true));
  }
  // The entry under way, or else the last estimate computed.
  const KeptClosingItems* closing = nullptr;
  const ClosingInEntry* inEntry = state.closingInEntry ? &*state.closingInEntry : nullptr;
  if (inEntry != nullptr) {
    closing = &inEntry->items;
  } else if (state.lastClosing) {
    closing = &*state.lastClosing;
  }
  if (closing != nullptr) {
    const ClosingCostInputs& items = closing->inputs;
    for (std::size_t i = 0; i < kClosingItems.size(); ++i) {
      if (inEntry != nullptr && !inEntry->given[i]) continue;
      const ClosingItem& item = kClosingItems[i];
      const std::size_t f = kClosingFirst + i;
      switch (item.kind) {
        case FieldKind::loanType:
          kept.put(f, Json(std::string(loanTypeText(items.mortgageType))));
          break;
        case FieldKind::county:
          if (closing->county) kept.put(f, countyName(*closing->county));
          break;
        case FieldKind::heating:
          kept.put(f, Json(std::string(heatingSystemText(items.heatingSystem))));
          break;
        case FieldKind::text:
          kept.put(f, text(items.*item.text));
          break;
        case FieldKind::number:
          kept.put(f, figure(items.*item.number));
          break;
        case FieldKind::id:
        case FieldKind::unfinished:
          break;
      }
    }
    if (inEntry != nullptr) kept.put(unfinishedFieldOf(FieldGroup::closing), Json(true));
  }
  return kept.json();
}

std::string keptBuyerText(const ProgramState& state, std::string_view id) {
  return keptBuyerFields(state, id).dump(2) + "\n";
}

bool holdsFigures(const ProgramState& state) {
  auto any = [](const auto& flags) {
    return std::find(flags.begin(), flags.end(), true) != flags.end();
  };
  if (any(state.buyerItemsGiven) || state.lastClosing) return true;
  if (state.closingInEntry && any(state.closingInEntry->given)) return true;
  for (std::size_t i = 0; i < kLoanTypeCount; ++i) {
    if (state.lastTerms[i] || (state.termsInEntry[i] && any(state.termsInEntry[i]->given))) {
      return true;
    }
  }
  return false;
}

std::string takeUpBuyerFile(InputBuffer& input, ProgramState& state) {
  // Only JSON is written back: a file of another kind would change its kind.
  // The byte order mark some editors write is read as the subcommands read it.
  input.skipByteOrderMark();
  const std::size_t first = input.firstNotBlank();
  if (first == std::string_view::npos) throw InputError(0, "", "empty file");
  if (input.rest()[first] != '{') throw InputError(0, "", "not a JSON object of one buyer");

  const std::unique_ptr<RecordSource> records = jsonRecords(input);
  FieldRecord record;
  if (!records->next(record)) throw InputError(0, "", "empty file");
  {
    FieldRecord another;
    if (records->next(another)) throw InputError(another.line, "", "more than one buyer");
  }
  // A group's mark of an entry not finished is taken here, and out of the record.
  std::array<bool, kFieldGroupCount> marked{};
  for (std::size_t i = 0; i < record.count;) {
    const FieldValue& value = record.values[i];
    if (kBuyerFields[value.field].kind != FieldKind::unfinished) {
      ++i;
      continue;
    }
    marked[static_cast<std::size_t>(kBuyerFields[value.field].group)] =
        upperCase(value.text()) == "TRUE";
    std::swap(record.values[i], record.values[record.count - 1]);
    --record.count;
  }
  std::array<bool, kBuyerFieldCount> given{};
  for (std::size_t i = 0; i < record.count; ++i) given[record.values[i].field] = true;
  // Whether every field of the group is given (but the one that need not be), and no mark says
  // that its entry was not finished.
  auto whole = [&](FieldGroup group, std::size_t needNot = kBuyerFieldCount) {
    for (std::size_t f = 0; f < kBuyerFieldCount; ++f) {
      if (kBuyerFields[f].group == group && kBuyerFields[f].kind != FieldKind::unfinished &&
          f != needNot && !given[f]) {
        return false;
      }
    }
    return !marked[static_cast<std::size_t>(group)];
  };
  // A group given in part is checked as a whole one, with stand-ins for the fields left out;
  // so is a group whose only field is an object or an array, which is refused as such.
  for (std::size_t i = 0; i < record.count; ++i) {
    record.groupsHeld[static_cast<std::size_t>(kBuyerFields[record.values[i].field].group)] = true;
  }
  NeededGroups needed{};
  for (std::size_t f = 0; f < kBuyerFieldCount; ++f) {
    const auto group = static_cast<std::size_t>(kBuyerFields[f].group);
    if (!record.groupsHeld[group] || kBuyerFields[f].group == FieldGroup::record) continue;
    needed[group] = Need::whole;
    if (!given[f]) addStandIn(record, f);
  }
  BuyerRecord taken;
  takeBuyerRecord(record, needed, taken);
  // A text is taken up as it was typed, with the blanks around it that a quoted answer keeps
  // (the subcommands read it without them).
  for (std::size_t i = 0; i < record.count; ++i) {
    const FieldValue& value = record.values[i];
    if (value.field < kClosingFirst || value.field >= kClosingFirst + kClosingItems.size())
      continue;
    const ClosingItem& item = kClosingItems[value.field - kClosingFirst];
    if (item.kind == FieldKind::text && given[value.field]) {
      // Every letter as the file holds it, so that the file written back keeps them; the
      // screen and the printer show one of two columns or none as '?'.
      taken.closing.inputs.*item.text = utf8TextFrom(value.text(), LineEditor::kMaxLength);
    }
  }

  ProgramState upTaken;
  for (std::size_t i = 0; i < kBuyerItemCount; ++i) {
    if (!given[kBuyerFirst + i]) continue;
    const auto field = kBuyerItems[i].field;
    upTaken.buyer.*field = taken.buyer.*field;
    upTaken.buyerItemsGiven[i] = true;
    upTaken.shownAgain.buyer[i] = typedFigure(taken.buyer.*field);
  }
  computeMonthlyFigures(upTaken.buyer);
  // As the review of the buyer's statistics leaves it.
  upTaken.rentalNoticeShown = upTaken.buyer.familiesInHome > 1;
  // Each programme's terms: those of a complete run, or of one not finished (termsInEntry);
  // either way each is shown again at its line.
  for (const LoanProgramme& row : kLoanProgrammes) {
    const auto index = static_cast<std::size_t>(row.type);
    const LoanTerms& terms = taken.terms[index].terms;
    TermsInEntry inEntry{terms, {}};
    bool anyTerm = false;
    std::size_t f = firstFieldOf(groupOf(row.type));
    for (std::size_t place = 0; place < row.terms.size(); ++place, ++f) {
      if (!given[f]) continue;
      const AskedTerm& asked = row.terms[place];
      if (asked.term->field == nullptr) {
        upTaken.chfaCounty = taken.terms[index].county;
        continue;
      }
      inEntry.given[place] = true;
      anyTerm = true;
      upTaken.shownAgain.terms[index][place] = typedFigure(terms.*asked.term->field);
    }
    if (whole(groupOf(row.type))) {
      upTaken.lastTerms[index] = terms;
    } else if (anyTerm) {
      upTaken.termsInEntry[index] = inEntry;
    }
  }
  // The closing costs' county is asked for CHFA only.
  const std::size_t closingCounty = closingItemIndexOf(FieldKind::county);
  const bool countyAsked =
      taken.hasClosing && priceLimitedByCounty(taken.closing.inputs.mortgageType);
  if (taken.hasClosing) {
    const KeptClosingItems items{taken.closing.inputs, taken.closing.county};
    ClosingInEntry inEntry{items, {}};
    for (std::size_t i = 0; i < kClosingItems.size(); ++i) {
      if (!given[kClosingFirst + i]) continue;
      inEntry.given[i] = true;
      upTaken.shownAgain.closing[i] = typedItem(kClosingItems[i], items.inputs);
    }
    if (!inEntry.given[closingCounty]) inEntry.items.county.reset();
    if (whole(FieldGroup::closing,
              countyAsked ? kBuyerFieldCount : kClosingFirst + closingCounty)) {
      upTaken.lastClosing = inEntry.items;
    } else {
      upTaken.closingInEntry = inEntry;
    }
    if (!upTaken.chfaCounty) upTaken.chfaCounty = inEntry.items.county;
  }
  if (upTaken.lastClosing) hideCrossedBuyerItems(upTaken, upTaken.lastClosing->inputs);
  // Only once every value has been taken.
  upTaken.keeping = state.keeping;
  upTaken.officeLines = state.officeLines;
  state = std::move(upTaken);
  return taken.id;
}

}  // namespace pyrelkin
