// Buyer files in JSON: each top-level value (or each element of a top-level array) is one
// record, cut out of the stream by its brackets and then parsed on its own, so that a list of
// any length is read one record at a time.
#include <nlohmann/json.hpp>

#include "batch/input_error.hpp"
#include "batch/record_source.hpp"

namespace pyrelkin {

namespace {

// A record longer than this is refused rather than held: no buyer needs a megabyte.
constexpr std::size_t kLongestRecord = 1024 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Names as they may be shown: control bytes become '?', and a long name is cut.

// Turns the parser's events for one record into its fields: plain values at the top and one
// level down in the objects named after a group.
class RecordEvents : public nlohmann::json_sax<nlohmann::json> {
 public:
  RecordEvents(FieldRecord& record) : record_(record) {}

  bool null() override { return value(ValueKind::null, "", 0); }
  bool boolean(bool b) override { return value(ValueKind::boolean, b ? "true" : "false", 0); }
  bool number_integer(number_integer_t n) override {
    return value(ValueKind::number, std::to_string(n), static_cast<double>(n));
  }
  bool number_unsigned(number_unsigned_t n) override {
    return value(ValueKind::number, std::to_string(n), static_cast<double>(n));
  }
  bool number_float(number_float_t n, const string_t& text) override {
    return value(ValueKind::number, text, n);
  }
  bool string(string_t& text) override { return value(ValueKind::text, text, 0); }
  bool binary(binary_t&) override { return value(ValueKind::compound, "", 0); }

  bool start_object(std::size_t) override {
    if (skipping_ > 0) {
      ++skipping_;
      return true;
    }
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    if (depth_ == 1) {
      const auto group = fieldGroupNamed(topKey_);
      if (!group) {
        // A buyer field (or an unknown name) given an object.
        if (!buyerFieldNamed(topKey_)) return unknown(topKey_);
        compound(topKey_);
        skipping_ = 1;
        return true;
      }
      record_.groupsHeld[static_cast<std::size_t>(*group)] = true;
      depth_ = 2;
      return true;
    }
    return compoundHere();
  }
  bool end_object() override {
    if (skipping_ > 0) {
      --skipping_;
      return true;
    }
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    if (skipping_ > 0) {
      ++skipping_;
      return true;
    }
    if (depth_ == 0) return notAnObject();
    return compoundHere();
  }
  bool end_array() override {
    if (skipping_ > 0) --skipping_;
    return true;
  }
  bool key(string_t& key) override {
    if (skipping_ > 0) return true;
    if (depth_ == 1) {
      topKey_ = key;
    } else {
      innerKey_ = key;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // The library's message names the place in the record's text; its type prefix is dropped.
    std::string what = e.what();
    if (const auto colon = what.find("] "); colon != std::string::npos) what.erase(0, colon + 2);
    // Its place counts within the record; the record's own line is given instead.
    if (what.rfind("parse error", 0) == 0) {
      if (const auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    }
    // The message quotes the bytes it stopped at as they were (a DEL, an escape, bytes that are
    // not UTF-8): they pass the filter of outside text before they reach the terminal.
    throw InputError(record_.line, "", "not valid JSON: " + shownText(what, what.size()));
  }

 private:
  std::string name() const { return depth_ == 1 ? topKey_ : topKey_ + "." + innerKey_; }

  bool value(ValueKind kind, const std::string& text, double number) {
    if (skipping_ > 0) return true;
    if (depth_ == 0) return notAnObject();
    const std::string field = name();
    const auto index = buyerFieldNamed(field);
    if (!index) {
      if (depth_ == 1 && fieldGroupNamed(field)) {
        throw InputError(record_.line, field, "wrong type: an object is expected");
      }
      return unknown(field);
    }
    FieldValue& v = record_.add();
    v.field = *index;
    v.kind = kind;
    v.keep(text);
    v.number = number;
    const FieldGroup group = kBuyerFields[*index].group;
    record_.groupsHeld[static_cast<std::size_t>(group)] = true;
    return true;
  }

  bool compoundHere() {
    const std::string field = name();
    if (!buyerFieldNamed(field)) return unknown(field);
    compound(field);
    skipping_ = 1;
    return true;
  }

  void compound(const std::string& field) {
    FieldValue& v = record_.add();
    v.field = *buyerFieldNamed(field);
    v.kind = ValueKind::compound;
    v.keep("");
    v.number = 0;
  }

  bool unknown(const std::string& field) {
    throw InputError(record_.line, shownText(field, kShownNameLength), "unknown field");
  }
  bool notAnObject() { throw InputError(record_.line, "", "a buyer record must be a JSON object"); }

  FieldRecord& record_;
  int depth_ = 0;
  int skipping_ = 0;  // nesting inside a compound value that is not read
  std::string topKey_;
  std::string innerKey_;
};

class JsonRecords final : public RecordSource {
 public:
  explicit JsonRecords(InputBuffer& input) : input_(input) {}

  bool next(FieldRecord& record) override {
    if (!started_) start();
    if (finished_) return false;
    if (inArray_ && count_ > 0) {
      // After an element: a comma and the next, or the end of the array.
      skipBlanks();
      const int c = peek();
      if (c == ']') {
        input_.take(1);
        return endArray();
      }
      if (c != ',') fail("a comma or ']' is expected after a record");
      input_.take(1);
    }
    skipBlanks();
    if (peek() < 0) {
      if (inArray_) fail("the array is not closed with ']'");
      finished_ = true;
      return false;
    }
    if (inArray_ && count_ == 0 && peek() == ']') {
      input_.take(1);
      return endArray();
    }
    record.clear();
    record.line = line_;
    cutRecord();
    ++count_;
    RecordEvents events(record);
    nlohmann::json::sax_parse(text_, &events);
    return true;
  }

 private:
  int peek() {
    if (input_.rest().empty() && !input_.more()) return -1;
    return static_cast<unsigned char>(input_.rest().front());
  }

  void skipBlanks() {
    for (int c = peek(); c >= 0 && isBlank(static_cast<char>(c)); c = peek()) {
      if (c == '\n') ++line_;
      input_.take(1);
    }
  }

  [[noreturn]] void fail(const std::string& message) { throw InputError(line_, "", message); }

  void start() {
    started_ = true;
    skipBlanks();
    if (peek() == '[') {
      inArray_ = true;
      input_.take(1);
    }
  }

  bool endArray() {
    skipBlanks();
    if (peek() >= 0) fail("nothing may follow the array");
    finished_ = true;
    return false;
  }

  // One value's text, from here to its closing bracket (strings and their escapes skipped),
  // or, for a plain value, to the next blank, comma or bracket.
  void cutRecord() {
    text_.clear();
    const std::size_t start = line_;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    const bool bracketed = peek() == '{' || peek() == '[';
    for (;;) {
      std::string_view rest = input_.rest();
      if (rest.empty()) {
        if (!input_.more()) {
          if (depth > 0 || inString) {
            throw InputError(start, "", "the record is not closed");
          }
          return;
        }
        continue;
      }
      std::size_t i = 0;
      for (; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '\n') ++line_;
        if (inString) {
          if (escaped) {
            escaped = false;
          } else if (c == '\\') {
            escaped = true;
          } else if (c == '"') {
            inString = false;
          }
          continue;
        }
        if (!bracketed && (isBlank(c) || c == ',' || c == ']' || c == '}')) {
          if (c == '\n') --line_;
          text_.append(rest.substr(0, i));
          input_.take(i);
          return;
        }
        if (c == '"') {
          inString = true;
        } else if (c == '{' || c == '[') {
          ++depth;
        } else if (c == '}' || c == ']') {
          if (--depth == 0) {
            text_.append(rest.substr(0, i + 1));
            input_.take(i + 1);
            return;
          }
        }
      }
      text_.append(rest);
      input_.take(rest.size());
      if (text_.size() > kLongestRecord) fail("the record is longer than a megabyte");
    }
  }

  InputBuffer& input_;
  bool started_ = false;
  bool finished_ = false;
  bool inArray_ = false;
  std::size_t count_ = 0;
  std::size_t line_ = 1;
  std::string text_;
};

}  // namespace

std::unique_ptr<RecordSource> jsonRecords(InputBuffer& input) {
  return std::make_unique<JsonRecords>(input);
}

}  // namespace pyrelkin
