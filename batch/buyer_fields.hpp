#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/loan_programme.hpp"

namespace pyrelkin {

// The fields of a buyer file, named as the records name them: the buyer's statistics at the
// top, each programme's terms in an object of the programme's name, the closing-cost items in
// "closing". A group is read when the run needs it or when the record holds any of it, and a
// group that is read must be whole.
enum class FieldGroup { record, buyer, conv, va, fha, chfa, closing };
inline constexpr std::size_t kFieldGroupCount = 7;

// How a field's value is taken.
enum class FieldKind { id, number, text, county, loanType, heating };

struct BuyerField {
  std::string_view name;  // dotted: "fha.interestRate"
  FieldGroup group;
  FieldKind kind;
};

inline constexpr std::size_t kBuyerFieldCount = 34;
// In the order the screens ask them, which is the order a record's faults are found in.
extern const std::array<BuyerField, kBuyerFieldCount> kBuyerFields;

// The field of a dotted name, if there is one.
std::optional<std::size_t> buyerFieldNamed(std::string_view name);
// The group of an object's name ("conv", ..., "closing"), if it names one.
std::optional<FieldGroup> fieldGroupNamed(std::string_view name);
// The name of a group's object ("" for the record's own fields and the buyer's).
std::string_view groupName(FieldGroup group);
// The group a programme's terms are kept in.
FieldGroup groupOf(LoanType type);

// How a value was written in the file.
enum class ValueKind {
  number,    // a JSON number: `number` holds it, `text` its digits
  text,      // a JSON string
  boolean,   // a JSON true or false
  null,      // a JSON null
  compound,  // a JSON object or array where a plain value belongs
  cell,      // a CSV cell: its text, typed by the field
};

struct FieldValue {
  std::size_t field = 0;  // index into kBuyerFields
  ValueKind kind = ValueKind::cell;
  double number = 0;

  // The value's text: a plain CSV cell is seen where it lies in the reader's block (valid
  // until the next record is read); a JSON value or a quoted cell is kept here.
  std::string_view text() const { return kept_ ? std::string_view(storage_) : seen_; }
  void see(std::string_view text) {
    seen_ = text;
    kept_ = false;
  }
  void keep(std::string_view text) {
    storage_.assign(text);
    kept_ = true;
  }

 private:
  std::string_view seen_;
  std::string storage_;
  bool kept_ = false;
};

// One record as read: its values by field and which groups it holds. The values are reused
// from one record to the next, so that reading a long list does not allocate for each buyer.
struct FieldRecord {
  std::size_t line = 0;
  std::size_t count = 0;
  std::vector<FieldValue> values;
  std::array<bool, kFieldGroupCount> groupsHeld{};

  void clear() {
    count = 0;
    groupsHeld.fill(false);
  }
  FieldValue& add() {
    if (count == values.size()) values.emplace_back();
    return values.data()[count++];
  }
};

// A screen's message as a file's output carries it: without the blanks that place it on its row.
std::string_view withoutMargins(std::string_view message);

}  // namespace pyrelkin
