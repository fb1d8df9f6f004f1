#!/usr/bin/env bash
# Processor time per key, start-up time and bytes per echoed key of the real program beside
# `dialog --inputbox`, in one run, from the top of the repository:
#
#   bash bench/keystroke_bench.sh [--program LABEL=PATH]... [--digits N]
#
# Builds the program and the pseudo-terminal driver (bench/terminal_keystrokes.cpp) in an
# optimised build in build-bench/ (or $PYRELKIN_BENCH_BUILD) and measures that program; each
# --program adds another build of it to the table (for example an older one, to compare).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${PYRELKIN_BENCH_BUILD:-build-bench}
jobs=$(nproc 2>/dev/null || echo 2)
command -v dialog >/dev/null || echo "dialog is missing (Debian package dialog): measuring without it" >&2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target pyrelkin terminal_keystrokes >/dev/null
exec "$build"/bench/terminal_keystrokes --program "pyrelkin=$build/pyrelkin" --office office "$@"
