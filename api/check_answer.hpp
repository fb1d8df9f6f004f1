#pragma once

#include <string_view>

#include "api/api_answers.hpp"
#include "api/api_query.hpp"

namespace pyrelkin {

inline constexpr std::string_view kCheckKeys[] = {"field"};

// The screens' refusal of one field's value (query field=NAME, the buyer file's dotted name)
// in the buyer typed so far (the body, one buyer object, any field of it missing): 200
// {"field":NAME,"refusal":null or the words}; 400 for an unknown field or a body that is not
// one JSON object.
ApiAnswer answerCheck(const QueryPairs& query, std::string_view body);

}  // namespace pyrelkin
