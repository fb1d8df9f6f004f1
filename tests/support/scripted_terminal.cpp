/*
 * Feeds a program keys from a script and keeps what it showed. waitKey reads through pollKey, so
 * both use up the front of keys_, and discardKeys is where keys held back by typeAfterDiscard move
 * into it. Screens are kept once recording is on.
 */
#include "tests/support/scripted_terminal.hpp"

#include "console/characters.hpp"
#include "console/utf8.hpp"
#include "tests/support/screen_text.hpp"

namespace pyrelkin::test_support {

void ScriptedTerminal::type(std::initializer_list<Key> keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void ScriptedTerminal::typeText(std::string_view text) {
  for (const char32_t c : charactersOf(text)) {
    Key key;
    appendUtf8(key, c);
    keys_.push_back(key);
  }
}

void ScriptedTerminal::typeAfterDiscard(std::initializer_list<Key> keys) {
  keysAfterDiscard_.insert(keysAfterDiscard_.end(), keys.begin(), keys.end());
}

void ScriptedTerminal::show(const CellScreen& screen) {
  if (!recording_) return;
  std::vector<std::string> rows;
  for (int row = 1; row <= kTextWindowRows; ++row)
    rows.push_back(test_support::trimmedRowText(screen, row));
  // A screen shown again unchanged adds no entry, so neighbouring entries differ.
  if (shown_.empty() || shown_.back() != rows) shown_.push_back(std::move(rows));
}

Key ScriptedTerminal::pollKey() {
  if (keys_.empty()) return {};
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

Key ScriptedTerminal::waitKey() {
  if (keys_.empty()) throw ScriptExhausted{};
  return pollKey();
}

// Each key before Enter is used up and answered with a bell; a script without Enter ends in
// ScriptExhausted.
void ScriptedTerminal::waitEnterHandedOver() {
  while (waitKey() != "\r") bell();
}

void ScriptedTerminal::putBackKeys(const std::vector<Key>& keys) {
  // Goes in at the front in the given order, so keys.front() is read next.
  keys_.insert(keys_.begin(), keys.begin(), keys.end());
}

void ScriptedTerminal::discardKeys() {
  keys_.clear();
  // The swap leaves keysAfterDiscard_ empty, so held keys are handed out once.
  keys_.swap(keysAfterDiscard_);
}

std::vector<std::string> ScriptedConsole::rows() const {
  std::vector<std::string> result;
  for (int row = 1; row <= kTextWindowRows; ++row)
    result.push_back(test_support::trimmedRowText(console.screen(), row));
  return result;
}

std::string ScriptedConsole::text() const {
  auto all = rows();
  while (!all.empty() && all.back().empty()) all.pop_back();
  std::string joined;
  for (const auto& row : all) joined += row + "\n";
  return joined;
}

}  // namespace pyrelkin::test_support
