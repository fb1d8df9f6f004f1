#pragma once

#include "api/api_answers.hpp"

namespace pyrelkin {

// What a form needs of the office and of the program's item tables: the office lines, whether
// figures are kept, the buyer's items, each programme with the terms it asks, the counties (of
// the county file, none when it cannot be read) and the closing-cost items.
ApiAnswer answerOffice(const ApiSettings& settings);

}  // namespace pyrelkin
