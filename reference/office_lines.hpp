#pragma once

#include <array>
#include <string>
#include <string_view>

#include "state/program_state.hpp"

namespace pyrelkin {

// The four lines shown when the office has not written its own OFFICE.TXT: they say how to.
extern const OfficeLines kBuiltInOfficeLines;

// The four lines shown in a folder that holds none of the office's data files: they say where
// the sample office folder is installed.
extern const OfficeLines kNoOfficeFilesLines;

// The office lines from OFFICE.TXT in folder (its first four lines, each ended by CR LF, LF or
// CR alone; missing lines are empty), or, when there is no such file or it cannot be read, the
// built-in lines (the folder holds data files) or the lines that point to the sample office
// folder (it holds none). See officeLineFrom.
OfficeLines loadOfficeLines(const std::string& folder = ".");

// One line of OFFICE.TXT as shown, in UTF-8, through the filter of outside text
// (screenTextFrom): UTF-8 text keeps every letter; text that is not UTF-8 is taken as code page
// 437 bytes; control characters (C0, DEL, C1, the direction controls) are dropped; a character
// that does not take one column (wide, combining, zero-width) becomes '?'; the result is cut to
// 40 characters.
std::string officeLineFrom(std::string_view raw);

// The blanks written before an office line to centre it in the menu box:
// roundHalfEven((39 - length in characters) / 2) at single precision (a longer line gives a
// negative count, which writes no blanks).
int officeLineIndent(std::string_view line);

}  // namespace pyrelkin
