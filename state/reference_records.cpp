/*
 * Folds one programme's fresh limits into those already held.
 */
#include "state/reference_records.hpp"

namespace pyrelkin {

void keepLimitsRead(ReferenceData& reference, std::optional<int>& chfaCounty,
                    const FreshLimits& read) {
  // Without a file, a county in read is ignored too.
  if (read.file == kNoDataFile) return;
  reference.files[read.file] = read.values;
  if (read.county) chfaCounty = read.county;
}

}  // namespace pyrelkin
