// A CSV list of pseudo-random buyers for the command line's benchmark
// (bench/buyer_list_bench.sh): buyer_list N writes N buyers, the same ones every time, to
// standard output. The columns are those of the buyer file (kBuyerFields) without the closing
// costs, so a programme added to the table has its terms in the list.

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "batch/buyer_fields.hpp"

namespace {

using pyrelkin::BuyerField;
using pyrelkin::FieldGroup;
using pyrelkin::kBuyerFields;

// Buyers of every kind the programmes see: salaries 25,000 to 200,000, 1 to 6 members, child
// care, 15 or 30 years, 1 to 4 families, rates 5 to 8 % in eighths, all eight counties.
struct Buyer {
  int salary, members, care, taxes, insurance, years, families, debt, down, county;
  double rate;
};

Buyer drawBuyer(std::mt19937& random) {
  auto from = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
  Buyer b{};
  b.salary = from(25000, 199999);
  b.members = from(1, 6);
  b.care = from(0, 3) * 150;
  b.taxes = from(1200, 9199);
  b.insurance = from(300, 1799);
  b.years = from(0, 1) == 0 ? 30 : 15;
  b.families = from(1, 4);
  b.debt = from(0, 1499);
  b.down = from(3, 22);
  b.rate = 5 + from(0, 23) / 8.0;
  b.county = from(1, 8);
  return b;
}

// The programme whose terms a field of a programme's group holds.
const pyrelkin::LoanProgramme& programmeOf(const BuyerField& field) {
  return pyrelkin::kLoanProgrammes[static_cast<std::size_t>(field.group) -
                                   static_cast<std::size_t>(FieldGroup::firstProgramme)];
}

// The record's and the buyer's fields, and the terms of the programmes `--programme all` runs
// (those of the options menu); not the closing costs.
bool listed(const BuyerField& field) {
  if (field.kind == pyrelkin::FieldKind::unfinished) return false;
  if (field.group == FieldGroup::record || field.group == FieldGroup::buyer) return true;
  return field.group != FieldGroup::closing && programmeOf(field).menuLetter != 0;
}

// A programme's rate: the buyer's, a quarter lower where the programme has limits of its own
// and another quarter for a county's.
double rateOf(const pyrelkin::LoanProgramme& programme, const Buyer& b) {
  return b.rate - (programme.limitsFile.empty() ? 0 : 0.25) - (asksCounty(programme) ? 0.25 : 0);
}

std::string cell(const BuyerField& field, const Buyer& b, int number) {
  const std::string_view name = field.name;
  char text[32];
  if (field.group == FieldGroup::record) {
    std::snprintf(text, sizeof text, "L%07d", number);
    return text;
  }
  if (field.group == FieldGroup::buyer) {
    if (name == "annualSalary") return std::to_string(b.salary);
    if (name == "familyMembers") return std::to_string(b.members);
    if (name == "childCareMonthly") return std::to_string(b.care);
    if (name == "annualTaxes") return std::to_string(b.taxes);
    if (name == "annualInsurance") return std::to_string(b.insurance);
    if (name == "paymentYears") return std::to_string(b.years);
    if (name == "familiesInHome") return std::to_string(b.families);
    // An item the list draws no value for.
    return "0";
  }
  const auto& programme = programmeOf(field);
  if (name == "county") return std::to_string(b.county);
  if (name == "monthlyDebt") return std::to_string(b.debt);
  if (name == "downPaymentPercent") return std::to_string(b.down);
  if (name == "lowestRatio") return "28";
  if (name == "highestRatio") return "36";
  std::snprintf(text, sizeof text, "%.3f", rateOf(programme, b));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: buyer_list N\n", stderr);
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  std::string line;
  for (const BuyerField& field : kBuyerFields) {
    if (!listed(field)) continue;
    if (!line.empty()) line += ',';
    line += pyrelkin::dottedName(field);
  }
  std::puts(line.c_str());
  std::mt19937 random(42);
  for (int i = 1; i <= count; ++i) {
    const Buyer b = drawBuyer(random);
    line.clear();
    for (const BuyerField& field : kBuyerFields) {
      if (!listed(field)) continue;
      if (!line.empty()) line += ',';
      line += cell(field, b, i);
    }
    std::puts(line.c_str());
  }
  return std::ferror(stdout) ? 1 : 0;
}
