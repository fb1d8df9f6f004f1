#pragma once

#include <memory>
#include <string>
#include <vector>

#include "batch/buyer_fields.hpp"
#include "batch/input_buffer.hpp"
#include "batch/record_source.hpp"

namespace pyrelkin {

// A buyer file that cannot be opened (or is a folder): its name as messages show it and the
// system's error number.
struct BuyerFileError {
  std::string file;
  int error;
};

// The buyer files of a run, read one after another as one list of records. Each is opened when
// its turn comes and is JSON or CSV on its own (openRecordSource).
class BuyerFiles {
 public:
  // files: their paths in order, "-" for standardInput (not closed here).
  BuyerFiles(std::vector<std::string> files, int standardInput, char delimiter);
  ~BuyerFiles();
  BuyerFiles(const BuyerFiles&) = delete;
  BuyerFiles& operator=(const BuyerFiles&) = delete;

  // The next record of the list into record; false after the last file's last. Throws
  // BuyerFileError for a file that cannot be opened, InputError for one that cannot be read.
  bool next(FieldRecord& record);

  // The file read last, as messages name it: "stdin" for "-".
  std::string shownName() const;

 private:
  void closeFile();

  std::vector<std::string> files_;
  int standardInput_;
  char delimiter_;
  std::size_t next_ = 0;  // the place of the file to open next
  int descriptor_ = -1;
  std::unique_ptr<InputBuffer> buffer_;
  std::unique_ptr<RecordSource> records_;  // reads buffer_
};

}  // namespace pyrelkin
