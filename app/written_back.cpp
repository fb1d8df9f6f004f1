// A buyer file written back as it was read: its object cut into its members where they lie in
// the text, and put together again with the values the state holds now.
#include "app/written_back.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace pyrelkin {

namespace {

using Json = nlohmann::ordered_json;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct ObjectText;

// One member of an object as it lies in the text: from its key's opening quote to the end of
// its value.
struct Member {
  std::string name;
  std::size_t keyBegin = 0;
  std::size_t valueBegin = 0;
  std::size_t valueEnd = 0;
  std::shared_ptr<ObjectText> object;  // a group's object, cut into its members too
};

struct ObjectText {
  std::size_t open = 0;   // its '{'
  std::size_t close = 0;  // its '}'
  std::vector<Member> members;
};

// Reads the places of an object's members in a text the JSON reader has taken already: so it
// checks no more than it needs to find them.
class Scanner {
 public:
  Scanner(std::string_view text, std::size_t from) : text_(text), at_(from) {}

  // The object at the first byte that is not a blank, the objects levels below cut into their
  // members too; none when the text is not laid out as one.
  std::optional<ObjectText> objectAt(int levels) {
    ObjectText found;
    skipBlanks();
    found.open = at_;
    if (!take('{')) return std::nullopt;
    skipBlanks();
    if (!ahead('}')) {
      do {
        skipBlanks();
        Member member;
        member.keyBegin = at_;
        if (!skipString()) return std::nullopt;
        member.name = keyName(text_.substr(member.keyBegin, at_ - member.keyBegin));
        skipBlanks();
        if (!take(':')) return std::nullopt;
        skipBlanks();
        member.valueBegin = at_;
        if (levels > 1 && ahead('{')) {
          std::optional<ObjectText> inner = objectAt(levels - 1);
          if (!inner) return std::nullopt;
          member.object = std::make_shared<ObjectText>(std::move(*inner));
        } else if (!skipValue()) {
          return std::nullopt;
        }
        member.valueEnd = at_;
        found.members.push_back(std::move(member));
        skipBlanks();
      } while (take(','));
    }
    found.close = at_;
    if (!take('}')) return std::nullopt;
    return found;
  }

 private:
  void skipBlanks() {
    while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
  }
  bool ahead(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool take(char c) {
    if (!ahead(c)) return false;
    ++at_;
    return true;
  }
  bool skipString() {
    if (!take('"')) return false;
    for (; at_ < text_.size(); ++at_) {
      if (text_[at_] == '\\') {
        ++at_;
      } else if (text_[at_] == '"') {
        ++at_;
        return true;
      }
    }
    return false;
  }
  // A string, brackets to the one that closes them, or a number or a literal to the byte that
  // ends it.
  bool skipValue() {
    if (ahead('"')) return skipString();
    if (ahead('{') || ahead('[')) {
      int depth = 0;
      while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == '"') {
          if (!skipString()) return false;
          continue;
        }
        ++at_;
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) return true;
      }
      return false;
    }
    const std::size_t begin = at_;
    while (at_ < text_.size() && !isBlank(text_[at_]) && text_[at_] != ',' && text_[at_] != '}' &&
           text_[at_] != ']') {
      ++at_;
    }
    return at_ > begin;
  }
  // A key as its escapes spell it.
  static std::string keyName(std::string_view quoted) {
    const Json key = Json::parse(quoted, nullptr, false);
    return key.is_string() ? key.get<std::string>() : std::string(quoted);
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// One member of an object written back: an original one (its place among the members read), or
// a new one; its text from its key to the end of its value.
struct WrittenMember {
  std::string name;
  std::optional<std::size_t> original;
  std::string text;
};

// An object in one line, as a neighbour laid out in one line reads: {"a": 1, "b": 2}.
std::string oneLine(const Json& object) {
  std::string text = "{";
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (it != object.begin()) text += ", ";
    text += Json(it.key()).dump() + ": " + (it->is_object() ? oneLine(*it) : it->dump());
  }
  return text + "}";
}

class Rewriter {
 public:
  explicit Rewriter(std::string_view text) : text_(text) {}

  // The object read, each member as the state holds it now, and the fields it lacks added when
  // addNew, but for those held elsewhere (in another object of the same group).
  std::string object(const ObjectText& read, const Json& readFields, const Json& nowFields,
                     bool addNew, const std::set<std::string>& heldElsewhere = {}) const {
    std::vector<WrittenMember> written;
    // A group given in two objects takes its new fields into the first.
    std::set<std::string> groupsWritten;
    auto groupFields = [&](const std::string& group) {
      std::set<std::string> names;
      for (const Member& member : read.members) {
        if (member.name != group || !member.object) continue;
        for (const Member& field : member.object->members) names.insert(field.name);
      }
      return names;
    };
    for (std::size_t i = 0; i < read.members.size(); ++i) {
      const Member& member = read.members[i];
      const auto now = nowFields.find(member.name);
      const auto before = readFields.find(member.name);
      const bool nowHeld = now != nowFields.end();
      const bool readHeld = before != readFields.end();
      const std::string key(bytes(member.keyBegin, member.valueBegin));
      if (!nowHeld && !readHeld) {
        // Read as if it were not there: it stays.
        written.push_back({member.name, i, std::string(bytes(member.keyBegin, member.valueEnd))});
      } else if (!nowHeld) {
        continue;
      } else if (member.object && now->is_object()) {
        const bool first = groupsWritten.insert(member.name).second;
        const Json readGroup = readHeld && before->is_object() ? *before : Json::object();
        written.push_back({member.name, i,
                           key + object(*member.object, readGroup, *now, addNew && first,
                                        groupFields(member.name))});
      } else if (readHeld && *now == *before) {
        written.push_back({member.name, i, std::string(bytes(member.keyBegin, member.valueEnd))});
      } else {
        written.push_back({member.name, i, key + now->dump()});
      }
    }
    const Layout layout = layoutOf(read);
    if (addNew) addNewMembers(written, nowFields, heldElsewhere, layout);

    std::string text = "{";
    for (std::size_t k = 0; k < written.size(); ++k) {
      const std::optional<std::size_t> original = written[k].original;
      if (k == 0) {
        text += layout.lead;
      } else if (original && *original > 0) {
        text += bytes(read.members[*original - 1].valueEnd, read.members[*original].keyBegin);
      } else {
        text += layout.separator;
      }
      text += written[k].text;
    }
    text += written.empty() && !read.members.empty() ? std::string() : layout.trail;
    return text + "}";
  }

 private:
  // How an object read lays out its members: the blanks after its brace, between two members
  // (with the comma) and before its closing brace, and the line end and indent of a member on a
  // line of its own (none when they share a line).
  struct Layout {
    std::string lead;
    std::string separator;
    std::string trail;
    std::string lineEnd = "\n";
    std::optional<std::string> indent;
  };

  Layout layoutOf(const ObjectText& read) const {
    Layout layout;
    if (read.members.empty()) {
      layout.lead = bytes(read.open + 1, read.close);
      layout.separator = ", ";
      return layout;
    }
    layout.lead = bytes(read.open + 1, read.members.front().keyBegin);
    layout.trail = bytes(read.members.back().valueEnd, read.close);
    if (read.members.size() > 1) {
      layout.separator = bytes(read.members[0].valueEnd, read.members[1].keyBegin);
    } else {
      layout.separator = layout.lead.find('\n') != std::string::npos ? "," + layout.lead : ", ";
    }
    if (const std::size_t line = layout.separator.rfind('\n'); line != std::string::npos) {
      layout.indent = layout.separator.substr(line + 1);
      if (line > 0 && layout.separator[line - 1] == '\r') layout.lineEnd = "\r\n";
    }
    return layout;
  }

  // Each field the state holds now that the object read lacks, after the field before it in the
  // program's order (first when none before it is there).
  static void addNewMembers(std::vector<WrittenMember>& written, const Json& nowFields,
                            const std::set<std::string>& heldElsewhere, const Layout& layout) {
    auto placeOf = [&](const std::string& name) -> std::optional<std::size_t> {
      for (std::size_t k = 0; k < written.size(); ++k) {
        if (written[k].name == name) return k;
      }
      return std::nullopt;
    };
    for (auto it = nowFields.begin(); it != nowFields.end(); ++it) {
      if (placeOf(it.key()) || heldElsewhere.count(it.key()) != 0) continue;
      std::size_t place = 0;
      for (auto before = it; before != nowFields.begin();) {
        --before;
        if (const auto found = placeOf(before.key())) {
          place = *found + 1;
          break;
        }
      }
      std::string value;
      if (!it->is_object()) {
        value = it->dump();
      } else if (layout.indent) {
        for (const char c : it->dump(2)) {
          if (c == '\n') {
            value += layout.lineEnd + *layout.indent;
          } else {
            value += c;
          }
        }
      } else {
        value = oneLine(*it);
      }
      written.insert(written.begin() + static_cast<std::ptrdiff_t>(place),
                     {it.key(), std::nullopt, Json(it.key()).dump() + ": " + value});
    }
  }

  std::string bytes(std::size_t from, std::size_t to) const {
    return std::string(text_.substr(from, to - from));
  }

  std::string_view text_;
};

}  // namespace

std::string writtenBackText(std::string_view read, const Json& readFields, const Json& nowFields) {
  // The byte order mark an editor writes before the object stays before it.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  Scanner scanner(read, read.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
  const std::optional<ObjectText> object = scanner.objectAt(2);
  if (!object || object->members.empty()) {
    // Nothing of it to keep but its blanks: the program's own layout.
    const std::string before(read.substr(0, object ? object->open : 0));
    const std::string after(object ? read.substr(object->close + 1) : std::string_view("\n"));
    return before + nowFields.dump(2) + after;
  }
  return std::string(read.substr(0, object->open)) +
         Rewriter(read).object(*object, readFields, nowFields, true) +
         std::string(read.substr(object->close + 1));
}

}  // namespace pyrelkin
