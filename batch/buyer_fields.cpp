#include "batch/buyer_fields.hpp"

namespace pyrelkin {

namespace {

using G = FieldGroup;
using K = FieldKind;

constexpr std::array<std::string_view, kFieldGroupCount> kGroupNames = {
    "", "", "conv", "va", "fha", "chfa", "closing"};

}  // namespace

// clang-format off
const std::array<BuyerField, kBuyerFieldCount> kBuyerFields = {{
    {"id", G::record, K::id},
    {"annualSalary", G::buyer, K::number},
    {"familyMembers", G::buyer, K::number},
    {"childCareMonthly", G::buyer, K::number},
    {"annualTaxes", G::buyer, K::number},
    {"annualInsurance", G::buyer, K::number},
    {"paymentYears", G::buyer, K::number},
    {"familiesInHome", G::buyer, K::number},
    {"conv.monthlyDebt", G::conv, K::number},
    {"conv.downPaymentPercent", G::conv, K::number},
    {"conv.lowestRatio", G::conv, K::number},
    {"conv.highestRatio", G::conv, K::number},
    {"conv.interestRate", G::conv, K::number},
    {"va.monthlyDebt", G::va, K::number},
    {"va.interestRate", G::va, K::number},
    {"fha.monthlyDebt", G::fha, K::number},
    {"fha.interestRate", G::fha, K::number},
    {"chfa.county", G::chfa, K::county},
    {"chfa.monthlyDebt", G::chfa, K::number},
    {"chfa.interestRate", G::chfa, K::number},
    {"closing.mortgageType", G::closing, K::loanType},
    {"closing.county", G::closing, K::county},
    {"closing.salesPrice", G::closing, K::number},
    {"closing.annualTaxes", G::closing, K::number},
    {"closing.annualInsurance", G::closing, K::number},
    {"closing.heatingSystem", G::closing, K::heating},
    {"closing.requesterName", G::closing, K::text},
    {"closing.todaysDate", G::closing, K::text},
    {"closing.paymentYears", G::closing, K::number},
    {"closing.interestRate", G::closing, K::number},
    {"closing.buyerPoints", G::closing, K::number},
    {"closing.sellerPoints", G::closing, K::number},
    {"closing.downPaymentPercent", G::closing, K::number},
    {"closing.familiesInHome", G::closing, K::number},
}};
// clang-format on

std::string_view withoutMargins(std::string_view message) {
  while (!message.empty() && message.front() == ' ') message.remove_prefix(1);
  while (!message.empty() && message.back() == ' ') message.remove_suffix(1);
  return message;
}

std::optional<std::size_t> buyerFieldNamed(std::string_view name) {
  for (std::size_t i = 0; i < kBuyerFields.size(); ++i) {
    if (kBuyerFields[i].name == name) return i;
  }
  return std::nullopt;
}

std::string_view groupName(FieldGroup group) {
  return kGroupNames[static_cast<std::size_t>(group)];
}

std::optional<FieldGroup> fieldGroupNamed(std::string_view name) {
  for (std::size_t i = 0; i < kGroupNames.size(); ++i) {
    if (!kGroupNames[i].empty() && kGroupNames[i] == name) return static_cast<FieldGroup>(i);
  }
  return std::nullopt;
}

FieldGroup groupOf(LoanType type) {
  switch (type) {
    case LoanType::conv:
      return G::conv;
    case LoanType::va:
      return G::va;
    case LoanType::fha:
      return G::fha;
    case LoanType::chfa:
      break;
  }
  return G::chfa;
}

}  // namespace pyrelkin
