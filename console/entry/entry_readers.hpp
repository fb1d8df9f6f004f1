#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pyrelkin {

enum class NumberStatus {
  accepted,   // the line holds one number; value is set
  malformed,  // anything else: "Redo from start"
  overflow,   // a well-formed number beyond the single-precision range: "Overflow" first
};

struct NumberReading {
  NumberStatus status = NumberStatus::malformed;
  float value = 0.0f;  // finite, and +0 for every zero; 0 unless accepted
};

// Reads the one number an entry line must hold. Blanks (space and tab) are skipped before the
// number and anywhere inside it ("45 000" is 45000) and may follow it. The number is an
// optional sign, then either
//  - digits with at most one point, digits allowed to be missing on either side, then
//    optionally E or D (either case), an optional sign and the exponent digits; or
//  - &H and hexadecimal digits, &O or a lone & and octal digits (either case: &h, &o).
// One type mark (! # % &) may follow the last character of the number directly; it changes
// nothing. The conversion is done at double precision and then rounded to single precision.
//
// Decisions where the rules leave room:
//  - Missing digits read as 0: "", "   ", "-", "." and "&H" give 0, and "1E" or "1E-" is 1.
//  - E and D are an exponent only after a digit of the number; "E5" or "-E5" is a letter where
//    a number should be, and is refused.
//  - Hexadecimal and octal digits give the non-negative whole number they spell, however many
//    there are (&HFFFF is 65535, &HFFFFFFFF is 4294967296 once rounded to single precision);
//    they never wrap. A sign before the prefix applies ("-&H10" is -16).
//  - A type mark needs a number before it: "!" alone, or "45000 !" with a blank between, is
//    refused.
//  - A well-formed number whose size rounds beyond the largest single (3.4028235E38) is an
//    overflow, also when a double could hold it (3.5E38). Tiny sizes round to the nearest
//    single, subnormals included, and to 0 below them (1E-50 is 0).
//  - A line that is malformed is reported as such even when its number is also too large.
// Any number of digits is read in time proportional to the length of the line.
NumberReading readNumber(std::string_view line);

// Reads the one text item an entry line must hold, or nothing when the line is refused.
// Leading blanks are skipped. A leading double quote takes everything up to the next double
// quote, or to the end of the line when there is none, blanks and commas included; after the
// closing quote only blanks may follow. Otherwise the item runs to the end of the line with its
// trailing blanks removed, and a comma anywhere in it refuses the line. Case is kept.
std::optional<std::string> readTextItem(std::string_view line);

}  // namespace pyrelkin
