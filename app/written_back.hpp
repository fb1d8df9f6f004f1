#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pyrelkin {

// A buyer file written back as it was read, with the session's changes in it. read is the
// file's text as taken up; readFields the program's own reading of it (keptBuyerFields of the
// state just taken up) and nowFields that of the state now. A field whose value the session
// did not change keeps its bytes as the file has them (a name letter for letter, 45000.00 or
// 4.5e4 as written, its escapes), and so do the order of the fields, the blanks and line breaks
// between them and what stands before and after the object (a byte order mark). A field whose
// value changed takes the program's form in its place; a field the state no longer holds is
// left out (one the program reads as if it were not there, "unfinished": false, stays); a new
// one goes after the field before it in the program's order, laid out as its neighbours are.
std::string writtenBackText(std::string_view read, const nlohmann::ordered_json& readFields,
                            const nlohmann::ordered_json& nowFields);

}  // namespace pyrelkin
