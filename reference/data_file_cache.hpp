#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

#include "state/data_files.hpp"

namespace pyrelkin {

// The office's data files as read last, each kept while its file stays the same: the same
// name found in the folder, the same device and inode, modification time and size. For one
// thread that reads the same office again and again (a server's answers), so that each answer
// reads the office as it stands without reading unchanged files again. Not for sharing
// between threads.
class DataFileCache {
 public:
  // The values of readDataFile(file, folder), or those kept from the last read of the same,
  // unchanged file. Throws what readDataFile throws (a file missing or unreadable is never
  // kept).
  DataValues read(const DataFile& file, const std::string& folder);

 private:
  // A file as it stood when it was read.
  struct Stamp {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
  };
  struct Kept {
    std::string folder;
    std::string name;
    Stamp stamp;
    DataValues values;
  };
  // Offices kept at once; more is a server of many folders, which starts again.
  static constexpr std::size_t kMostKept = 64;

  std::vector<Kept> kept_;
};

}  // namespace pyrelkin
