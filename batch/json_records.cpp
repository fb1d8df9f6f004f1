// Buyer files in JSON: each top-level value (or each element of a top-level array) is one
// record, cut out of the stream by its brackets and then parsed on its own, so that a list of
// any length is read one record at a time.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "batch/input_error.hpp"
#include "batch/record_source.hpp"

namespace pyrelkin {

namespace {

// A record longer than this is refused rather than held: no buyer needs a megabyte.
constexpr std::size_t kLongestRecord = 1024 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The columns of UTF-8 bytes: their characters, as an editor counts a line's columns (every
// byte but the continuation bytes).
std::size_t columnsOfBytes(std::string_view bytes) {
  return static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The error of a fault at byte index of a record's text, placed at that byte's line and column
// in the file: the record starts on line record.line, at column (from 1).
InputError placedError(const FieldRecord& record, std::size_t column, std::string_view text,
                       std::size_t index, const std::string& message) {
  const std::string_view before = text.substr(0, index);
  const std::size_t lastLineFeed = before.rfind('\n');
  if (lastLineFeed == std::string_view::npos) {
    return InputError::at(record.line, column + columnsOfBytes(before), message);
  }
  const auto lines = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  return InputError::at(record.line + lines, columnsOfBytes(before.substr(lastLineFeed + 1)) + 1,
                        message);
}

// Turns the parser's events for one record into its fields: plain values at the top and one
// level down in the objects named after a group.
class RecordEvents : public nlohmann::json_sax<nlohmann::json> {
 public:
  // text: the record's text, which starts at column of its first line.
  RecordEvents(FieldRecord& record, std::string_view text, std::size_t column)
      : record_(record), text_(text), column_(column) {}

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
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& e) override {
    // The library's message names the place in the record's text; its type prefix is dropped.
    std::string what = e.what();
    if (const auto colon = what.find("] "); colon != std::string::npos) what.erase(0, colon + 2);
    // Its place counts within the record; the place in the file is given instead.
    if (what.rfind("parse error", 0) == 0) {
      if (const auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    }
    // position counts the bytes read, the one the parser stopped at included.
    const std::size_t index = std::min(position > 0 ? position - 1 : 0, text_.size());
    // The message quotes the bytes it stopped at as they were (a DEL, an escape, bytes that are
    // not UTF-8): they pass the filter of outside text before they reach the terminal.
    throw placedError(record_, column_, text_, index,
                      "not valid JSON: " + shownText(what, what.size()));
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
  std::string_view text_;
  std::size_t column_;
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
        takeOne();
        return endArray();
      }
      if (c != ',') fail("a comma or ']' is expected after a record");
      takeOne();
    }
    skipBlanks();
    if (peek() < 0) {
      if (inArray_) fail("the array is not closed with ']'");
      finished_ = true;
      return false;
    }
    if (inArray_ && count_ == 0 && peek() == ']') {
      takeOne();
      return endArray();
    }
    record.clear();
    record.line = line_;
    const std::size_t column = column_;
    cutRecord();
    ++count_;
    RecordEvents events(record, text_, column);
    nlohmann::json::sax_parse(text_, &events);
    return true;
  }

 private:
  int peek() {
    if (input_.rest().empty() && !input_.more()) return -1;
    return static_cast<unsigned char>(input_.rest().front());
  }

  // Takes the bytes of the rest given, counting the lines and columns they pass.
  void take(std::string_view bytes) {
    const std::size_t lastLineFeed = bytes.rfind('\n');
    if (lastLineFeed == std::string_view::npos) {
      column_ += columnsOfBytes(bytes);
    } else {
      line_ += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
      column_ = columnsOfBytes(bytes.substr(lastLineFeed + 1)) + 1;
    }
    input_.take(bytes.size());
  }
  void takeOne() { take(input_.rest().substr(0, 1)); }

  void skipBlanks() {
    for (;;) {
      const std::string_view rest = input_.rest();
      std::size_t blanks = 0;
      while (blanks < rest.size() && isBlank(rest[blanks])) ++blanks;
      take(rest.substr(0, blanks));
      if (blanks < rest.size() || !input_.more()) return;
    }
  }

  // A fault at the byte to be read next.
  [[noreturn]] void fail(const std::string& message) {
    throw InputError::at(line_, column_, message);
  }

  void start() {
    started_ = true;
    skipBlanks();
    if (peek() == '[') {
      inArray_ = true;
      takeOne();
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
    const std::size_t line = line_;
    const std::size_t column = column_;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    const bool bracketed = peek() == '{' || peek() == '[';
    for (;;) {
      std::string_view rest = input_.rest();
      if (rest.empty()) {
        if (!input_.more()) {
          if (depth > 0 || inString) {
            throw InputError::at(line, column, "the record is not closed");
          }
          return;
        }
        continue;
      }
      std::size_t i = 0;
      for (; i < rest.size(); ++i) {
        const char c = rest[i];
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
          text_.append(rest.substr(0, i));
          take(rest.substr(0, i));
          return;
        }
        if (c == '"') {
          inString = true;
        } else if (c == '{' || c == '[') {
          ++depth;
        } else if (c == '}' || c == ']') {
          if (--depth == 0) {
            text_.append(rest.substr(0, i + 1));
            take(rest.substr(0, i + 1));
            return;
          }
        }
      }
      text_.append(rest);
      take(rest);
      if (text_.size() > kLongestRecord) {
        throw InputError(line_, "", "the record is longer than a megabyte");
      }
    }
  }

  InputBuffer& input_;
  bool started_ = false;
  bool finished_ = false;
  bool inArray_ = false;
  std::size_t count_ = 0;
  std::size_t line_ = 1;    // of the byte to be read next
  std::size_t column_ = 1;  // of that byte in its line
  std::string text_;
};

}  // namespace

std::unique_ptr<RecordSource> jsonRecords(InputBuffer& input) {
  return std::make_unique<JsonRecords>(input);
}

}  // namespace pyrelkin
