#pragma once

#include "reference/data_file_cache.hpp"

namespace pyrelkin {

// The office's data files as this thread read them last: each answer reads the office as it
// stands, and a file unchanged since the thread's last answer is not read again.
DataFileCache& threadDataFiles();

}  // namespace pyrelkin
