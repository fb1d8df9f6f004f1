#pragma once

#include <memory>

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

// JSON (one object, an array of objects, or objects one after another as JSON lines) when the
// first thing in the file is "{" or "[", otherwise CSV with a header row, its cells separated
// by delimiter. A file with nothing
// but blanks in it is refused ("empty file").
std::unique_ptr<RecordSource> openRecordSource(InputBuffer& input, char delimiter = ',');

// The two kinds, for the caller that knows.
std::unique_ptr<RecordSource> jsonRecords(InputBuffer& input);
std::unique_ptr<RecordSource> csvRecords(InputBuffer& input, char delimiter = ',');

}  // namespace pyrelkin
