#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pyrelkin {

// A request's query as its keys and values, percent-decoded ("+" a blank, as forms send it).
using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// The query's pairs, each key one of those known, given at most once; or the words of what is
// wrong with it.
struct ParsedQuery {
  QueryPairs pairs;
  std::string fault;  // empty when the query was taken
};
ParsedQuery parseQuery(std::string_view query, std::span<const std::string_view> knownKeys);

// The value of key in pairs, if given.
std::optional<std::string> queryValue(const QueryPairs& pairs, std::string_view key);

}  // namespace pyrelkin
