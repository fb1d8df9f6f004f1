#include "closing/closing_run.hpp"

#include "closing/closing_cost_computation.hpp"
#include "closing/closing_cost_report.hpp"

namespace pyrelkin {

void runClosingCosts(Console& console, ReportChannel& channel, ProgramState& state,
                     const ReferenceLoads& loads) {
  ClosingCostEntry entry(console, state, loads);
  // A CHFA price above the county's limit ends the run with nothing computed.
  if (!entry.enterClosingCostData()) return;
  while (entry.reviewClosingCostInputs() == "Y") entry.correctClosingCostItem();
  entry.showSalesPriceLine();

  const ReferenceData& reference = state.reference;
  state.closingEstimate = computeClosingCosts(state.closingInputs, state.buyer, reference.va,
                                              reference.fha, reference.fixedClosingCosts);
  showClosingCostReport(console, channel, state);
}

}  // namespace pyrelkin
