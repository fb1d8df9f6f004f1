#!/usr/bin/env bash
# Every benchmark in one command, from the top of the repository:
#
#   bash bench/run_benchmarks.sh [--runs N]
#
# Builds an optimised build in build-bench/ (or $PYRELKIN_BENCH_BUILD) and runs, in this order:
#   1. terminal_footprint: start-up to the complete title screen, bytes written for the title
#      screen, the menu and one echoed character, resident and private memory; beside a minimal
#      curses program painting one full frame and `dialog` (medians of N runs, 11 by default);
#   2. terminal_keystrokes: processor time per key of 20,000 keys typed into a number prompt,
#      beside `dialog --inputbox`;
#   3. the Google Benchmarks of the computations and the readers (bench/*_bench.cpp);
#   4. bench/buyer_list_bench.sh: a list of buyers through `qualify`, beside awk.
# dialog is installed when it is missing and we are root (Debian package dialog).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=11
while (($#)); do
  case "$1" in
    --runs) shift; runs=${1:?--runs needs a number} ;;
    *) echo "usage: bench/run_benchmarks.sh [--runs N]" >&2; exit 2 ;;
  esac
  shift
done

packages=(cmake ninja-build g++ pkg-config libncurses-dev libbenchmark-dev dialog)
missing=()
for package in "${packages[@]}"; do
  [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == 'install ok installed' ]] ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Missing (install as root): ${missing[*]}" >&2
  fi
fi

jobs=$(nproc 2>/dev/null || echo 2)
build=${PYRELKIN_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
benches=()
for source in bench/*_bench.cpp; do
  benches+=("$(basename "$source" .cpp)")
done
targets=(pyrelkin minimal_frame minimal_frame_c terminal_footprint "${benches[@]}")
[[ -f bench/terminal_keystrokes.cpp ]] && targets+=(terminal_keystrokes)
cmake --build "$build" -j "$jobs" --target "${targets[@]}" >/dev/null

echo "== Terminal footprint"
"$build"/bench/terminal_footprint --runs "$runs" --office office
if [[ -x "$build"/bench/terminal_keystrokes ]]; then
  echo
  echo "== Processor time per key"
  "$build"/bench/terminal_keystrokes --office office
fi
for bench in "${benches[@]}"; do
  echo
  echo "== $bench"
  "$build/bench/$bench" --benchmark_min_time=0.2
done

echo
echo "== Buyer lists through qualify, beside awk"
bash bench/buyer_list_bench.sh --program "$build/pyrelkin" --runs 3
