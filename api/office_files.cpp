/*
 * Keeps one data file cache per thread, made at its first use.
 */
#include "api/office_files.hpp"

namespace pyrelkin {

DataFileCache& threadDataFiles() {
  thread_local DataFileCache files;
  return files;
}

}  // namespace pyrelkin
