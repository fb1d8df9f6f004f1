#include "closing/closing_run.hpp"

#include "closing/closing_cost_computation.hpp"
#include "closing/closing_cost_report.hpp"
#include "state/crossings.hpp"
#include "state/limit_selection.hpp"

namespace pyrelkin {

void runClosingCosts(Console& console, ReportChannel& channel, ProgramState& state,
                     const ProgrammeLimitsReader& readLimits) {
  ClosingCostEntry entry(console, LimitsRead{state.reference, state.chfaCounty}, readLimits,
                         &state);
  runClosingCosts(console, channel, state, entry);
}

void runClosingCosts(Console& console, ReportChannel& channel, ProgramState& state,
                     ClosingCostEntry& entry) {
  // A CHFA price above the county's limit ends the run with nothing computed.
  if (!entry.enterClosingCostData()) return;
  while (entry.reviewClosingCostInputs()) entry.correctClosingCostItem();
  showSalesPriceLine(console, entry.inputs().salesPrice);

  // The computation reads the limits this run's entry read, and the fees the menu loaded.
  const ReferenceData& reference = entry.limits().reference;
  const FixedClosingCosts fixed = fixedClosingCostsOf(reference);
  const ClosingCostReport report{
      entry.inputs(),
      computeClosingCosts(entry.inputs(),
                          closingLimitsOf(entry.inputs(), reference, entry.limits().chfaCounty),
                          fixed),
      fixed};
  storeClosingRunInState(state, entry.limits(), report.inputs, report.estimate);
  showClosingCostReport(console, channel, report);
}

}  // namespace pyrelkin
