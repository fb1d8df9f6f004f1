#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "batch/buyer_fields.hpp"
#include "batch/input_buffer.hpp"

namespace pyrelkin {

// The records of a buyer file, one at a time, as fields by name.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // The next record into record; false after the last. Throws InputError for a record that
  // cannot be read (its syntax, an unknown field, a row of the wrong length).
  virtual bool next(FieldRecord& record) = 0;
};

// The characters that may separate the cells of a CSV file, each with the name --delimiter
// takes for it and the words a message says it in.
struct CsvDelimiter {
  char character;
  std::string_view name;
  std::string_view said;
};
inline constexpr std::array<CsvDelimiter, 3> kCsvDelimiters = {{
    {',', ",", "','"},
    {';', ";", "';'"},
    {'\t', "tab", "tabs"},
}};

// JSON (one object, an array of objects, or objects one after another as JSON lines) when the
// first thing in the file is "{" or "[", otherwise CSV with a header row, its cells separated
// by delimiter. A file with nothing
// but blanks in it is refused ("empty file").
std::unique_ptr<RecordSource> openRecordSource(InputBuffer& input, char delimiter = ',');

// A file that must be JSON (the byte order mark skipped and an empty file refused as above):
// anything else is a fault of JSON syntax.
std::unique_ptr<RecordSource> openJsonRecordSource(InputBuffer& input);

// The two kinds, for the caller that knows.
std::unique_ptr<RecordSource> jsonRecords(InputBuffer& input);
std::unique_ptr<RecordSource> csvRecords(InputBuffer& input, char delimiter = ',');

}  // namespace pyrelkin
