#include "closing/closing_run.hpp"
#include "reference/reference_loaders.hpp"

namespace pyrelkin {

// The run of the options menu: item A reads the office's data files.
void runClosingCosts(Console& console, ReportChannel& channel, ProgramState& state) {
  const ReferenceLoads loads{loadVaLimits, loadFhaLimits, loadChfaCountyTable};
  runClosingCosts(console, channel, state, loads);
}

}  // namespace pyrelkin
