// The interactive program's state kept as a buyer file, and taken up again.
#include "app/kept_buyer.hpp"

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
#include "console/terminal/code_page.hpp"
#include "state/entry_rules.hpp"

namespace pyrelkin {

namespace {

using Json = nlohmann::ordered_json;

// The buyer's items and the closing-cost items stand in the field table in their tables' order.
constexpr std::size_t kBuyerFirst = firstFieldOf(FieldGroup::buyer);
constexpr std::size_t kClosingFirst = firstFieldOf(FieldGroup::closing);
static_assert(kBuyerFirst + kBuyerItemCount == firstFieldOf(groupOf(kLoanProgrammes[0].type)));
static_assert(kClosingFirst + kClosingItems.size() == kBuyerFieldCount);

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
  }
}

}  // namespace

std::string keptBuyerText(const ProgramState& state, std::string_view id) {
  KeptFields kept;
  if (!id.empty()) kept.put(firstFieldOf(FieldGroup::record), Json(std::string(id)));
  for (std::size_t i = 0; i < kBuyerItemCount; ++i) {
    if (state.buyerItemsGiven[i]) {
      kept.put(kBuyerFirst + i, figure(state.buyer.*kBuyerItems[i].field));
    }
  }
  // Each programme's fields in the order its entry asks them, as the reader takes them.
  for (const LoanProgramme& row : kLoanProgrammes) {
    const std::optional<LoanTerms>& terms = state.lastTerms[static_cast<std::size_t>(row.type)];
    std::size_t f = firstFieldOf(groupOf(row.type));
    for (const AskedTerm& asked : row.terms) {
      if (asked.term->field == nullptr) {
        if (state.chfaCounty) kept.put(f, countyName(*state.chfaCounty));
      } else if (terms) {
        kept.put(f, figure((*terms).*asked.term->field));
      }
      ++f;
    }
  }
  if (state.lastClosing) {
    const ClosingCostInputs& items = state.lastClosing->inputs;
    for (std::size_t i = 0; i < kClosingItems.size(); ++i) {
      const ClosingItem& item = kClosingItems[i];
      const std::size_t f = kClosingFirst + i;
      switch (item.kind) {
        case FieldKind::loanType:
          kept.put(f, Json(std::string(loanTypeText(items.mortgageType))));
          break;
        case FieldKind::county:
          if (state.lastClosing->county) kept.put(f, countyName(*state.lastClosing->county));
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
          break;
      }
    }
  }
  return kept.json().dump(2) + "\n";
}

std::string takeUpBuyerFile(InputBuffer& input, ProgramState& state) {
  // Only JSON is written back: a file of another kind would change its kind.
  while (input.rest().find_first_not_of(" \t\r\n") == std::string_view::npos && input.more()) {
  }
  const std::string_view start = input.rest();
  const std::size_t first = start.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) throw InputError(0, "", "empty file");
  if (start[first] != '{') throw InputError(0, "", "not a JSON object of one buyer");

  const std::unique_ptr<RecordSource> records = jsonRecords(input);
  FieldRecord record;
  if (!records->next(record)) throw InputError(0, "", "empty file");
  std::array<bool, kBuyerFieldCount> given{};
  for (std::size_t i = 0; i < record.count; ++i) given[record.values[i].field] = true;
  {
    FieldRecord another;
    if (records->next(another)) throw InputError(another.line, "", "more than one buyer");
  }
  // A group given in part is checked as a whole one, with stand-ins for the fields left out.
  // Whether every field of the group is given (but the one that need not be).
  auto whole = [&](FieldGroup group, std::size_t needNot = kBuyerFieldCount) {
    for (std::size_t f = 0; f < kBuyerFieldCount; ++f) {
      if (kBuyerFields[f].group == group && f != needNot && !given[f]) return false;
    }
    return true;
  };
  for (std::size_t f = 0; f < kBuyerFieldCount; ++f) {
    const auto group = static_cast<std::size_t>(kBuyerFields[f].group);
    if (!given[f] && record.groupsHeld[group] && kBuyerFields[f].group != FieldGroup::record) {
      addStandIn(record, f);
    }
  }
  BuyerRecord taken;
  takeBuyerRecord(record, NeededGroups{}, taken);

  ProgramState upTaken;
  for (std::size_t i = 0; i < kBuyerItemCount; ++i) {
    if (!given[kBuyerFirst + i]) continue;
    const auto field = kBuyerItems[i].field;
    upTaken.buyer.*field = taken.buyer.*field;
    upTaken.buyerItemsGiven[i] = true;
  }
  computeMonthlyFigures(upTaken.buyer);
  // As the review of the buyer's statistics leaves it.
  upTaken.rentalNoticeShown = upTaken.buyer.familiesInHome > 1;
  for (const LoanProgramme& row : kLoanProgrammes) {
    const auto index = static_cast<std::size_t>(row.type);
    std::size_t f = firstFieldOf(groupOf(row.type));
    for (const AskedTerm& asked : row.terms) {
      if (asked.term->field == nullptr && given[f]) upTaken.chfaCounty = taken.terms[index].county;
      ++f;
    }
    if (whole(groupOf(row.type))) upTaken.lastTerms[index] = taken.terms[index].terms;
  }
  // The closing costs' county is asked for CHFA only.
  const std::size_t closingCounty = kClosingFirst + closingItemIndexOf(FieldKind::county);
  const bool countyAsked =
      taken.hasClosing && priceLimitedByCounty(taken.closing.inputs.mortgageType);
  if (taken.hasClosing &&
      whole(FieldGroup::closing, countyAsked ? kBuyerFieldCount : closingCounty)) {
    upTaken.lastClosing = KeptClosingItems{taken.closing.inputs, taken.closing.county};
    if (!upTaken.chfaCounty) upTaken.chfaCounty = taken.closing.county;
  }
  // Only once every value has been taken.
  upTaken.keeping = state.keeping;
  upTaken.officeLines = state.officeLines;
  state = std::move(upTaken);
  return taken.id;
}

}  // namespace pyrelkin
