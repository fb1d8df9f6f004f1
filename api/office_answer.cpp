/*
 * Builds the one JSON document from which a form can lay out its questions. The items, programmes
 * and closing costs come from the program's tables; the office folder gives the office lines and
 * decides whether counties are listed. answerOffice makes the county list once and passes it to
 * programmes and closingItems, so their choices match the list sent at the top level. A county
 * file that cannot be read leaves the list empty, and the answer is still 200.
 */
#include "api/office_answer.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "api/api_bodies.hpp"
#include "api/office_files.hpp"
#include "batch/buyer_fields.hpp"
#include "closing/closing_cost_checks.hpp"
#include "console/entry/line_editor.hpp"
#include "console/entry/picture_format.hpp"
#include "console/stop/program_error.hpp"
#include "reference/office_lines.hpp"
#include "reference/reference_loaders.hpp"
#include "state/buyer_profile.hpp"
#include "state/closing_records.hpp"
#include "state/loan_programme.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

namespace {

using Json = nlohmann::ordered_json;

// An item as a form asks it: its field, prompt, the picture the screens show its figure in
// (null for an item shown as typed) and how many characters its figure takes there, or that
// the entry line takes (its longest answer) when it has no picture.
Json itemOf(std::string field, std::string_view prompt, std::string_view picture, bool optional) {
  const std::string_view field_ = pictureParts(picture).field;
  Json item{{"field", std::move(field)}, {"prompt", withoutMargins(prompt)}};
  // Callers pass an empty picture for an item shown as typed; it ends here as null.
  item["picture"] = field_.empty() ? Json(nullptr) : Json(field_);
  item["width"] = field_.empty() ? LineEditor::kMaxLength : field_.size();
  item["optional"] = optional;
  return item;
}

// The counties' names, in the county file's order of rows, when the file reads; none when it
// is missing or cannot be read.
Json countiesOf(const std::string& office) {
  Json counties = Json::array();
  for (const LoanProgramme& row : kLoanProgrammes) {
    if (!asksCounty(row)) continue;
    try {
      // Read only to learn whether it can be: the result is not used, and the names come from
      // kChfaCountyNames.
      threadDataFiles().read(dataFileNamed(row.limitsFile), office);
    } catch (const ProgramError&) {
      return counties;
    }
    // Entry 0 is left out, so a name's place in the JSON array is one less than its index in the
    // table: county 1 is choice 0.
    for (std::size_t county = 1; county < kChfaCountyNames.size(); ++county) {
      counties.push_back(kChfaCountyNames[county]);
    }
    // The first programme that asks a county settles the answer; later rows are not tried.
    return counties;
  }
  return counties;
}

Json buyerItems() {
  Json items = Json::array();
  for (const BuyerItem& item : kBuyerItems) {
    items.push_back(
        itemOf(std::string(item.name), item.prompt, item.picture, item.optionalInFiles));
  }
  return items;
}

std::string_view termKind(const AskedTerm& asked) {
  // A term with no field to store a number in is the county.
  return asked.term->field == nullptr ? "county" : "number";
}

Json programmes(const Json& counties) {
  Json rows = Json::array();
  for (const LoanProgramme& row : kLoanProgrammes) {
    Json terms = Json::array();
    for (const AskedTerm& asked : row.terms) {
      // The field's name is dotted: the programme's command name, then the term's.
      Json term = itemOf(std::string(row.commandName) + "." + std::string(asked.term->name),
                         asked.prompt, "", false);
      term["kind"] = termKind(asked);
      if (term["kind"] == "county") term["choices"] = counties;
      terms.push_back(std::move(term));
    }
    // The menu letter is made a one-character string first, since a plain char would go into the
    // JSON as a number. A letter of 0 means the programme has no menu entry and gives null.
    rows.push_back(Json{
        {"key", row.commandName},
        {"name", row.name},
        {"menuLetter", row.menuLetter == 0 ? Json(nullptr) : Json(std::string(1, row.menuLetter))},
        {"title", withoutMargins(row.menuText)},
        {"terms", std::move(terms)}});
  }
  return rows;
}

// A closing-cost item's kind for a form, and the answers it takes when it is a choice.
std::string_view closingKind(const ClosingItem& item) {
  // Kinds not named here fall to "text", so a new kind of number or choice needs its own case.
  switch (item.kind) {
    case FieldKind::number:
      return "number";
    case FieldKind::county:
      return "county";
    case FieldKind::loanType:
    case FieldKind::heating:
      return "choice";
    default:
      return "text";
  }
}

Json closingChoices(const ClosingItem& item, const Json& counties) {
  Json choices = Json::array();
  if (item.kind == FieldKind::loanType) {
    for (const LoanProgramme& row : kLoanProgrammes) {
      // Only programmes on the menu are offered, by name and not by command name.
      if (row.menuLetter != 0) choices.push_back(row.name);
    }
  } else if (item.kind == FieldKind::heating) {
    for (const HeatingSystem heating : {HeatingSystem::oilHeat, HeatingSystem::noOilHeat}) {
      choices.push_back(heatingSystemText(heating));
    }
  } else if (item.kind == FieldKind::county) {
    return counties;
  }
  return choices;
}

Json closingItems(const Json& counties) {
  Json items = Json::array();
  for (const ClosingItem& item : kClosingItems) {
    const std::string prompt = withMenuProgrammeNames(item.entryPrompt);
    // The review text serves as a picture only when reviewPicture says so; otherwise the item has
    // a null picture and the entry line's full width.
    Json entry = itemOf(std::string(groupName(FieldGroup::closing)) + "." + std::string(item.name),
                        prompt, item.reviewPicture ? item.review : "", false);
    entry["kind"] = closingKind(item);
    // Keep these kinds in step with closingKind and closingChoices: a choice kind missing here
    // would be sent without its "choices".
    if (item.kind == FieldKind::loanType || item.kind == FieldKind::heating ||
        item.kind == FieldKind::county) {
      entry["choices"] = closingChoices(item, counties);
    }
    items.push_back(std::move(entry));
  }
  return items;
}

}  // namespace

ApiAnswer answerOffice(const ApiSettings& settings) {
  Json lines = Json::array();
  for (const std::string& line : loadOfficeLines(settings.office)) lines.push_back(line);
  const Json counties = countiesOf(settings.office);
  // An ordered_json keeps its keys in the order written here. The counties are used three times,
  // so they are copied, not moved.
  return jsonAnswer(200, Json{{"officeLines", std::move(lines)},
                              {"keepsFigures", settings.keepsFigures},
                              {"buyerItems", buyerItems()},
                              {"programmes", programmes(counties)},
                              {"counties", counties},
                              {"closingItems", closingItems(counties)}});
}

}  // namespace pyrelkin
