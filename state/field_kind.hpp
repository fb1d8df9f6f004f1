#pragma once

namespace pyrelkin {

// How a value of a buyer file's field, or of an item of the entry screens, is taken: a number,
// a text, a county (its number or its name), a mortgage type (a programme's name), the heating
// answer (Y or N); the record's id, and a group's mark that its entry was not finished (true or
// false), are a file's alone.
enum class FieldKind { id, number, text, county, loanType, heating, unfinished };

}  // namespace pyrelkin
