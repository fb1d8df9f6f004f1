/*
 * Stores freshly read limits by visiting the variant, so the alternative it holds decides which
 * record is overwritten.
 */
#include "state/reference_records.hpp"

namespace pyrelkin {

namespace {

// One call operator per alternative of FreshLimits.
struct KeepRead {
  // References, so the visitor writes into the caller's own records.
  ReferenceData& reference;
  std::optional<int>& chfaCounty;

  // Nothing was read, so the earlier limits and county stay.
  void operator()(std::monostate) const {}
  void operator()(const VaLimits& va) const { reference.va = va; }
  void operator()(const FhaLimits& fha) const { reference.fha = fha; }
  void operator()(const ChfaCountyChoice& choice) const {
    reference.chfaCounties = choice.table;
    chfaCounty = choice.county;
  }
};

}  // namespace

void keepLimitsRead(ReferenceData& reference, std::optional<int>& chfaCounty,
                    const FreshLimits& read) {
  std::visit(KeepRead{reference, chfaCounty}, read);
}

}  // namespace pyrelkin
