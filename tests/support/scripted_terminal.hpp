#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/screen/console.hpp"
#include "console/terminal/terminal.hpp"

namespace pyrelkin::test_support {

// Thrown when the program waits for a key after the script has run out, so that a test of a
// whole activity ends instead of hanging.
struct ScriptExhausted {};

// A terminal for tests: keys come from a script, bells are counted, nothing is shown.
class ScriptedTerminal : public Terminal {
 public:
  // Appends keys; each text is one key ("a", "\r", or "\0H" written as extendedKey(72)).
  void type(std::initializer_list<Key> keys);
  // Appends each character of text as one key.
  void typeText(std::string_view text);
  // Keys that become available only after the next discardKeys (typed after a pause).
  void typeAfterDiscard(std::initializer_list<Key> keys);

  int bells() const { return bells_; }
  std::size_t keysLeft() const { return keys_.size(); }
  int handOvers() const { return handOvers_; }
  int pauses() const { return pauses_; }

  // Keeps a copy of the trimmed rows each time the screen is shown (before every key wait), so
  // a test can look at screens that a later clearScreen wiped.
  void recordScreens() { recording_ = true; }
  const std::vector<std::vector<std::string>>& shownScreens() const { return shown_; }

  void show(const CellScreen& screen) override;
  void bell() override { ++bells_; }
  Key pollKey() override;
  Key waitKey() override;
  void discardKeys() override;
  void putBackKeys(const std::vector<Key>& keys) override;
  void pause(std::chrono::milliseconds) override { ++pauses_; }
  void handOver() override { ++handOvers_; }
  void takeBack() override {}
  void waitEnterHandedOver() override;

 private:
  std::deque<Key> keys_;
  std::deque<Key> keysAfterDiscard_;
  int bells_ = 0;
  int handOvers_ = 0;
  int pauses_ = 0;
  bool recording_ = false;
  std::vector<std::vector<std::string>> shown_;
};

inline Key extendedKey(int scanCode) { return Key{'\0', static_cast<char>(scanCode)}; }

// A console over a scripted terminal, as most screen tests need it.
struct ScriptedConsole {
  ScriptedTerminal terminal;
  Console console{terminal};

  // The trimmed rows 1 to 24 of the screen.
  std::vector<std::string> rows() const;
  // The rows joined with newlines, trailing empty rows dropped: handy in failure messages.
  std::string text() const;
};

}  // namespace pyrelkin::test_support
