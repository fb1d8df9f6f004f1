/*
 * Turns each key into a change at the end of a stored line, or into an answer the caller acts on,
 * since nothing is drawn here. The line is held as code points, so one Backspace removes a whole
 * character and the limit counts characters, not bytes.
 */
#include "console/entry/line_editor.hpp"

#include "console/characters.hpp"

namespace pyrelkin {
namespace {

constexpr char32_t kCtrlC = 3;
constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;

}  // namespace

LineEditor::LineEditor(std::string_view typed) {
  for (const char32_t c : charactersOf(typed)) {
    if (text_.size() < kMaxLength) text_.push_back(takesOneColumn(c) ? c : U'?');
  }
}

KeyAnswer LineEditor::handleKey(std::string_view key) {
  // Extended keys ("\0" and a scan code) and anything that is not one character are refused.
  if (key.empty() || key.front() == '\0') return KeyAnswer::refused;
  const std::u32string characters = charactersOf(key);
  if (characters.size() != 1) return KeyAnswer::refused;
  const char32_t c = characters.front();
  if (c == kEnter) return KeyAnswer::accept;
  if (c == kCtrlC) return KeyAnswer::interrupt;
  if (c == kBackspace) {
    // Refused rather than erased, so the caller does not rub out part of the prompt.
    if (text_.empty()) return KeyAnswer::refused;
    text_.pop_back();
    return KeyAnswer::erased;
  }
  if (!takesOneColumn(c) || text_.size() >= kMaxLength) return KeyAnswer::refused;
  text_.push_back(c);
  return KeyAnswer::entered;
}

std::string LineEditor::text() const { return utf8Of(text_); }

}  // namespace pyrelkin
