#include "console/entry/line_editor.hpp"

namespace pyrelkin {
namespace {

constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kEnter = 13;

bool isPrintable(unsigned char c) { return (c >= 32 && c <= 126) || c >= 128; }

}  // namespace

KeyAnswer LineEditor::handleKey(std::string_view key) {
  // Extended keys ("\0" and a scan code) and anything that is not one character are refused.
  if (key.size() != 1) return KeyAnswer::refused;
  const auto c = static_cast<unsigned char>(key.front());
  if (c == kEnter) return KeyAnswer::accept;
  if (c == kCtrlC) return KeyAnswer::interrupt;
  if (c == kBackspace) {
    if (text_.empty()) return KeyAnswer::refused;
    text_.pop_back();
    return KeyAnswer::erased;
  }
  if (!isPrintable(c) || text_.size() >= kMaxLength) return KeyAnswer::refused;
  text_.push_back(key.front());
  return KeyAnswer::entered;
}

}  // namespace pyrelkin
