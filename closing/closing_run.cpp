#include "closing/closing_run.hpp"

#include "closing/closing_cost_computation.hpp"
#include "closing/closing_cost_report.hpp"
#include "state/crossings.hpp"

namespace pyrelkin {

void runClosingCosts(Console& console, ReportChannel& channel, ProgramState& state,
                     const ProgrammeLimitsReader& readLimits) {
  ClosingCostEntry entry(console, LimitsRead{state.reference, state.chfaCounty}, readLimits);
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
  const ClosingCostReport report{
      entry.inputs(),
      computeClosingCosts(entry.inputs(), reference.va, reference.fha, reference.fixedClosingCosts),
      reference.fixedClosingCosts};
  storeClosingRunInState(state, entry.limits(), report.inputs, report.estimate);
  showClosingCostReport(console, channel, report);
}

}  // namespace pyrelkin
