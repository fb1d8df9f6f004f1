// Any bytes the terminal could send (every value, split anywhere, broken characters, stray
// continuation bytes) go through the UTF-8 assembly and the key decoder as the keyboard feeds
// them, one byte at a time. Nothing may crash; every completed character is a Unicode scalar
// value; every key is one non-zero byte, "\0" and a scan code, or the UTF-8 of the character
// typed when that is beyond ASCII (never a C1 control); and input that is well-formed
// UTF-8 gives back exactly its characters, with nothing broken and nothing left pending.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "console/terminal/key_decoder.hpp"

namespace {

// The characters of well-formed UTF-8, or nothing when the bytes are not well-formed.
std::optional<std::vector<char32_t>> wellFormedCharacters(std::string_view bytes) {
  std::vector<char32_t> result;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      length = 1;
      value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + length > bytes.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return std::nullopt;
    }
    result.push_back(value);
    i += length;
  }
  return result;
}

// typed: the character the key was made from, none for a named key.
void checkKey(const std::optional<pyrelkin::Key>& key, std::optional<char32_t> typed = {}) {
  if (!key) return;
  if (key->size() == 1) {
    if ((*key)[0] == '\0') std::abort();
  } else if ((*key)[0] == '\0') {
    if (key->size() != 2) std::abort();
  } else {
    const auto characters = wellFormedCharacters(*key);
    if (!typed || !characters || *characters != std::vector<char32_t>{*typed} || *typed < 0xA0) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  pyrelkin::Utf8Assembly assembly;
  std::vector<char32_t> characters;
  int broken = 0;
  for (unsigned char byte : bytes) {
    const pyrelkin::Utf8Assembly::Result result = assembly.add(byte);
    if (result.broken < 0 || result.broken > 2) std::abort();
    broken += result.broken;
    if (result.character) {
      const char32_t c = *result.character;
      if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) std::abort();
      characters.push_back(c);
      checkKey(pyrelkin::decodeCharacter(c), c);
    }
  }

  if (const auto expected = wellFormedCharacters(bytes)) {
    if (characters != *expected || broken != 0 || assembly.pending()) std::abort();
  }

  // The named keys too, whichever the bytes pick.
  for (unsigned char byte : bytes.substr(0, 4)) {
    checkKey(pyrelkin::decodeNamedKey(
        static_cast<pyrelkin::NamedKey>(byte % (static_cast<int>(pyrelkin::NamedKey::other) + 1))));
  }
  return 0;
}
