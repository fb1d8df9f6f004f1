#!/usr/bin/env bash
# The buyer-list benchmark over the Release builds of named commits, side by side, from the top
# of the repository:
#
#   bash bench/compare_commits.sh [--buyers N] [--runs R] [--cpu C] [--jobs J] [--scratch DIR] REV...
#
# Each REV is any revision git names (a commit, a branch, HEAD); the working tree's uncommitted
# changes are not part of any. Each is built at CMAKE_BUILD_TYPE=Release in a git worktree
# under the scratch folder (${TMPDIR:-/tmp}/pyrelkin-compare unless --scratch names one) with
# J jobs (4 by default); its program and office folder stay there under the commit's id, so a
# later comparison builds it no more, and its worktree and build folder go. Then one CSV list
# of N buyers (1,000,000 by default; bench/buyer_list_bench.sh --list) is made, each build's
# output for it is checked to be the same bytes as the first REV's, and
#   taskset -c C pyrelkin qualify --programme all --format csv LIST > /dev/null
# runs R times (5 by default) for each build in turn, interleaved, each in its own office
# folder, on core C (0 by default). Prints each build's best time and its ratio to the first.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."

buyers=1000000
runs=5
cpu=0
jobs=4
scratch=${TMPDIR:-/tmp}/pyrelkin-compare
revs=()
while (($#)); do
  case "$1" in
    --buyers) shift; buyers=${1:?--buyers needs a number} ;;
    --runs) shift; runs=${1:?--runs needs a number} ;;
    --cpu) shift; cpu=${1:?--cpu needs a number} ;;
    --jobs) shift; jobs=${1:?--jobs needs a number} ;;
    --scratch) shift; scratch=${1:?--scratch needs a folder} ;;
    -*) echo "usage: bench/compare_commits.sh [--buyers N] [--runs R] [--cpu C] [--jobs J]" \
             "[--scratch DIR] REV..." >&2; exit 2 ;;
    *) revs+=("$1") ;;
  esac
  shift
done
((${#revs[@]})) || { echo "bench/compare_commits.sh: name at least one revision" >&2; exit 2; }
mkdir -p "$scratch"
scratch=$(realpath "$scratch")

# The Release program and office folder of a commit, built once: "$scratch/ID".
build_commit() {
  local commit=$1 dir=$scratch/$1
  [[ -x $dir/pyrelkin && -d $dir/office ]] && return 0
  echo "building ${commit:0:12} in $dir" >&2
  rm -rf "$dir"
  git worktree add --detach --force "$dir/src" "$commit" >/dev/null 2>&1
  cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    >/dev/null
  cmake --build "$dir/build" -j "$jobs" --target pyrelkin >/dev/null
  cp "$dir/build/pyrelkin" "$dir/pyrelkin"
  cp -R "$dir/src/office" "$dir/office"
  rm -rf "$dir/build"
  git worktree remove --force "$dir/src"
}

commits=()
for rev in "${revs[@]}"; do
  commit=$(git rev-parse --verify --quiet "$rev^{commit}") ||
    { echo "bench/compare_commits.sh: $rev names no commit" >&2; exit 2; }
  build_commit "$commit"
  commits+=("$commit")
done

list=$scratch/buyers-$buyers.csv
[[ -s $list ]] || bash bench/buyer_list_bench.sh --list "$buyers" "$list"

# One run of a build over the list, its output to $2: prints the elapsed seconds.
run_once() {
  local dir=$scratch/$1 start end
  start=$EPOCHREALTIME
  (cd "$dir/office" &&
    taskset -c "$cpu" "$dir/pyrelkin" qualify --programme all --format csv "$list" > "$2")
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}

# The same bytes from every build.
first_sum=
for i in "${!commits[@]}"; do
  run_once "${commits[i]}" "$scratch/output.csv" >/dev/null
  sum=$(sha256sum < "$scratch/output.csv")
  [[ -n $first_sum ]] || first_sum=$sum
  [[ $sum == "$first_sum" ]] || echo "note: ${revs[i]} writes other bytes than ${revs[0]}" >&2
done
rm -f "$scratch/output.csv"

best=()
for ((run = 0; run < runs; run++)); do
  for i in "${!commits[@]}"; do
    seconds=$(run_once "${commits[i]}" /dev/null)
    if [[ -z ${best[i]:-} ]] || awk -v a="$seconds" -v b="${best[i]}" 'BEGIN { exit !(a < b) }'
    then
      best[i]=$seconds
    fi
  done
done

echo "qualify --programme all --format csv, $buyers buyers, core $cpu, best of $runs, interleaved"
printf '%-24s %-12s %9s %9s\n' revision commit seconds ratio
for i in "${!commits[@]}"; do
  awk -v rev="${revs[i]}" -v id="${commits[i]:0:12}" -v s="${best[i]}" -v b="${best[0]}" \
    'BEGIN { printf "%-24s %-12s %9.3f %9.3f\n", rev, id, s, s / b }'
done
