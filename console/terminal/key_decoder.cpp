#include "console/terminal/key_decoder.hpp"

#include "console/terminal/code_page.hpp"

namespace pyrelkin {
namespace {

constexpr char32_t kNul = 0;
constexpr char32_t kDel = 127;

Key extended(unsigned char scanCode) { return Key{'\0', static_cast<char>(scanCode)}; }

}  // namespace

std::optional<Key> decodeCharacter(char32_t character) {
  if (character == kNul) return extended(scan::kNul);
  if (character == kDel) return Key(1, '\b');
  if (character < 0x20) return Key(1, static_cast<char>(character));
  if (const auto byte = codePageByteOf(character)) return Key(1, static_cast<char>(*byte));
  return std::nullopt;
}

std::optional<Key> decodeNamedKey(NamedKey key) {
  switch (key) {
    case NamedKey::up:
      return extended(scan::kUp);
    case NamedKey::down:
      return extended(scan::kDown);
    case NamedKey::left:
      return extended(scan::kLeft);
    case NamedKey::right:
      return extended(scan::kRight);
    case NamedKey::home:
      return extended(scan::kHome);
    case NamedKey::end:
      return extended(scan::kEnd);
    case NamedKey::pageUp:
      return extended(scan::kPageUp);
    case NamedKey::pageDown:
      return extended(scan::kPageDown);
    case NamedKey::insert:
      return extended(scan::kInsert);
    case NamedKey::deleteKey:
      return extended(scan::kDelete);
    case NamedKey::backTab:
      return extended(scan::kBackTab);
    case NamedKey::backspace:
      return Key(1, '\b');
    case NamedKey::enter:
      return Key(1, '\r');
    case NamedKey::f1:
    case NamedKey::f2:
    case NamedKey::f3:
    case NamedKey::f4:
    case NamedKey::f5:
    case NamedKey::f6:
    case NamedKey::f7:
    case NamedKey::f8:
    case NamedKey::f9:
    case NamedKey::f10:
      return extended(static_cast<unsigned char>(
          scan::kF1 + (static_cast<int>(key) - static_cast<int>(NamedKey::f1))));
    case NamedKey::other:
      break;
  }
  return std::nullopt;
}

}  // namespace pyrelkin
