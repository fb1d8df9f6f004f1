#!/usr/bin/env bash
# A whole portfolio through the command line, beside awk, from the top of the repository:
#
#   bash bench/buyer_list_bench.sh [--buyers N]... [--runs R] [--cpu C] [--program PATH]
#   bash bench/buyer_list_bench.sh --list N FILE
#
# Makes a CSV list of N buyers with bench/buyer_list.cpp (1,000,000 and 100,000 by default; the
# same pseudo-random buyers every time, in the buyer file's columns), then, pinned to one core
# with taskset, runs R times (5 by default) each
#   pyrelkin qualify --programme all --format csv LIST > /dev/null
#   awk -F, '...'   (the payment per thousand of one programme a row, nothing written)
# and reports the best elapsed time of each, buyers (and programme results) a second, the
# ratio to awk and the peak resident memory (from /usr/bin/time). Builds build-bench/ (or
# $PYRELKIN_BENCH_BUILD) with the ordinary Release build: the list's writer, and the program
# unless --program names a binary.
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
build=${PYRELKIN_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
if [[ -z $program && -z $list_only ]]; then
  cmake --build "$build" --target pyrelkin buyer_list >/dev/null
  program=$build/pyrelkin
else
  cmake --build "$build" --target buyer_list >/dev/null
fi
list_program=$(realpath "$build/bench/buyer_list")

# The list's columns are the buyer file's (bench/buyer_list.cpp writes it).
make_list() { "$list_program" "$1"; }

if [[ -n $list_only ]]; then
  make_list "$list_only" > "$list_file"
  exit 0
fi
((${#sizes[@]})) || sizes=(1000000 100000)
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }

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
  read -r theirs _ < <(best_of awk -F, '
    NR == 1 { for (c = 1; c <= NF; c++) { if ($c == "conv.interestRate") r = c
                                          if ($c == "paymentYears") y = c }
              next }
    { i = $r / 1200; n = $y * 12; g = (1 + i) ^ n; p = 1000 * i * g / (g - 1) }' "$list")
  # One result a buyer for each programme the list holds the terms of (buyer_list writes those
  # that --programme all runs).
  programmes=$(head -1 "$list" | tr , '\n' | grep -c '\.interestRate$')
  awk -v n="$size" -v ours="$ours" -v theirs="$theirs" -v kib="$ours_kib" -v p="$programmes" '
  BEGIN {
    printf "%-10d %9.2fs %9.2fs %12.0f %14.0f %7.2fx %10d\n",
           n, ours, theirs, n / ours, p * n / ours, ours / theirs, kib
  }'
done
