/*
 * Splits a raw query into decoded pairs, or gives the words of its first fault. The text is cut at
 * '&' and then at the first '=' before anything is decoded, so "%26" or "%3D" stays part of its
 * key or value. Pairs taken before a fault remain in the result: look at fault first.
 */
#include "api/api_query.hpp"

#include <algorithm>

#include "batch/input_error.hpp"

namespace pyrelkin {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of a key or value as sent; nothing for a broken percent sign.
std::optional<std::string> decoded(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      result += ' ';
    } else if (c != '%') {
      result += c;
    } else {
      // Both digits must lie inside the text: "%4" is refused, since 0 + 2 reaches its size of 2,
      // while "%41" gives 4 * 16 + 1 = 65, an 'A'.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexDigit(text[i + 1]);
      const int low = hexDigit(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      result += static_cast<char>(high * 16 + low);
      i += 2;
    }
  }
  return result;
}

}  // namespace

ParsedQuery parseQuery(std::string_view query, std::span<const std::string_view> knownKeys) {
  ParsedQuery parsed;
  while (!query.empty()) {
    const std::size_t end = std::min(query.find('&'), query.size());
    const std::string_view piece = query.substr(0, end);
    // Drops the '&' as well; after the last piece there is none, and min keeps the cut within the
    // text.
    query.remove_prefix(std::min(end + 1, query.size()));
    if (piece.empty()) continue;
    const std::size_t equals = std::min(piece.find('='), piece.size());
    const auto key = decoded(piece.substr(0, equals));
    // A key without '=' gets an empty value; min keeps substr from throwing past the end.
    const auto value = decoded(piece.substr(std::min(equals + 1, piece.size())));
    if (!key || !value) {
      parsed.fault = "the query holds a '%' that is not followed by two hexadecimal digits";
      return parsed;
    }
    if (std::find(knownKeys.begin(), knownKeys.end(), *key) == knownKeys.end()) {
      parsed.fault = "unknown query key: " + shownText(*key, kShownNameLength);
      return parsed;
    }
    // Compared after decoding, so "format" and "form%61t" count as the same key.
    if (queryValue(parsed.pairs, *key)) {
      parsed.fault = "query key given more than once: " + *key;
      return parsed;
    }
    parsed.pairs.emplace_back(*key, *value);
  }
  return parsed;
}

std::optional<std::string> queryValue(const QueryPairs& pairs, std::string_view key) {
  for (const auto& [name, value] : pairs) {
    if (name == key) return value;
  }
  return std::nullopt;
}

}  // namespace pyrelkin
