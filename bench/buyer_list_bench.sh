#!/usr/bin/env bash
# A whole portfolio through the command line, beside awk, from the top of the repository:
#
#   bash bench/buyer_list_bench.sh [--buyers N]... [--runs R] [--cpu C] [--program PATH]
#   bash bench/buyer_list_bench.sh --list N FILE
#
# Makes a CSV list of N buyers (1,000,000 and 100,000 by default; the same pseudo-random
# buyers every time), then, pinned to one core with taskset, runs R times (5 by default) each
#   pyrelkin qualify --programme all --format csv LIST > /dev/null
#   awk -F, '...'   (the payment per thousand of one programme a row, nothing written)
# and reports the best elapsed time of each, buyers (and programme results) a second, the
# ratio to awk and the peak resident memory (from /usr/bin/time). Builds build-bench/ (or
# $PYRELKIN_BENCH_BUILD) with the ordinary Release build unless --program names a binary.
# --list only writes the list of N buyers to FILE (bench/compare_commits.sh runs builds over it).
set -euo pipefail
cd "$(dirname "$0")/.."

sizes=()
runs=5
cpu=0
program=
list_only=
while (($#)); do
  case "$1" in
    --buyers) shift; sizes+=("${1:?--buyers needs a number}") ;;
    --runs) shift; runs=${1:?--runs needs a number} ;;
    --cpu) shift; cpu=${1:?--cpu needs a number} ;;
    --program) shift; program=${1:?--program needs a path} ;;
    --list) list_only=${2:?--list needs a number and a file}; list_file=${3:?--list needs a file}
            shift 2 ;;
    *) echo "usage: bench/buyer_list_bench.sh [--buyers N]... [--runs R] [--cpu C]" \
            "[--program PATH] | --list N FILE" >&2; exit 2 ;;
  esac
  shift
done

# Buyers of every kind the programmes see: salaries 25,000 to 200,000, 1 to 6 members, child
# care, 15 or 30 years, 1 to 4 families, rates 5 to 8 % in eighths, all eight counties.
make_list() {
  awk -v n="$1" 'BEGIN {
    srand(42)
    print "id,annualSalary,familyMembers,childCareMonthly,annualTaxes,annualInsurance," \
          "paymentYears,familiesInHome,conv.monthlyDebt,conv.downPaymentPercent," \
          "conv.lowestRatio,conv.highestRatio,conv.interestRate,va.monthlyDebt,va.interestRate," \
          "fha.monthlyDebt,fha.interestRate,chfa.county,chfa.monthlyDebt,chfa.interestRate"
    for (i = 1; i <= n; i++) {
      salary = 25000 + int(rand() * 175000); members = 1 + int(rand() * 6)
      care = int(rand() * 4) * 150; taxes = 1200 + int(rand() * 8000)
      insurance = 300 + int(rand() * 1500); years = rand() < 0.5 ? 30 : 15
      families = 1 + int(rand() * 4); debt = int(rand() * 1500); down = 3 + int(rand() * 20)
      rate = 5 + int(rand() * 24) / 8; county = 1 + int(rand() * 8)
      printf "L%07d,%d,%d,%d,%d,%d,%d,%d,%d,%d,28,36,%.3f,%d,%.3f,%d,%.3f,%d,%d,%.3f\n",
             i, salary, members, care, taxes, insurance, years, families, debt, down, rate,
             debt, rate - 0.25, debt, rate - 0.25, county, debt, rate - 0.5
    }
  }'
}

if [[ -n $list_only ]]; then
  make_list "$list_only" > "$list_file"
  exit 0
fi
((${#sizes[@]})) || sizes=(1000000 100000)
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }

if [[ -z $program ]]; then
  build=${PYRELKIN_BENCH_BUILD:-build-bench}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" --target pyrelkin >/dev/null
  program=$build/pyrelkin
fi
program=$(realpath "$program")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The best of R runs: "elapsed-seconds peak-kilobytes".
best_of() {
  local best=
  for ((run = 0; run < runs; run++)); do
    local measured
    measured=$( { /usr/bin/time -f "%e %M" taskset -c "$cpu" "$@" >/dev/null; } 2>&1 | tail -1)
    if [[ -z $best ]] || awk -v a="${measured%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'
    then
      best=$measured
    fi
  done
  echo "$best"
}

printf '%-10s %10s %10s %12s %14s %8s %10s\n' buyers pyrelkin awk buyers/s results/s ratio \
  "peak KiB"
for size in "${sizes[@]}"; do
  list=$work/buyers-$size.csv
  make_list "$size" > "$list"
  read -r ours ours_kib < <(cd office && best_of "$program" qualify --programme all --format csv "$list")
  # Only the payment per thousand at the conventional rate over the term, for each row.
  read -r theirs _ < <(best_of awk -F, \
    'NR > 1 { i = $13 / 1200; n = $7 * 12; g = (1 + i) ^ n; p = 1000 * i * g / (g - 1) }' "$list")
  awk -v n="$size" -v ours="$ours" -v theirs="$theirs" -v kib="$ours_kib" 'BEGIN {
    printf "%-10d %9.2fs %9.2fs %12.0f %14.0f %7.2fx %10d\n",
           n, ours, theirs, n / ours, 4 * n / ours, ours / theirs, kib
  }'
done
