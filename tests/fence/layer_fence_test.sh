#!/usr/bin/env bash
# layer_fence_test.sh FENCE RULES COMPILER: the layer fence (scripts/layer_fence) with the
# build's own rules, on a scratch tree of one small header a layer laid out as the build lays
# out the real one (each layer's include folder holding a link to the layer's folder). Every
# spelling that reaches a higher layer compiles without the fence and fails through it, named;
# what a layer may include, however spelled, still builds.
set -euo pipefail
fence=$1 rules=$2 compiler=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
scratch=$(realpath "$scratch")
src=$scratch/src build=$scratch/build

# The build's layers with their own rules, over the scratch tree instead of the sources.
{
  echo "source $src"
  echo "build $build"
  grep '^layer ' "$rules"
} >"$scratch/rules"
mapfile -t layers < <(awk '$1 == "layer" { print $2 }' "$rules")
for folder in "${layers[@]}" tests; do
  mkdir -p "$src/$folder" "$build/layers/$folder"
  printf '#pragma once\ninline constexpr int %s_probe = 1;\n' "$folder" >"$src/$folder/${folder}_probe.hpp"
  ln -s "$src/$folder" "$build/layers/$folder/$folder"
done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
sees() { awk -v layer="$1" '$1 == "layer" && $2 == layer { $1 = $2 = ""; print }' "$rules"; }
# compile WRAPPER... SOURCE LAYER: the source compiled as CMake compiles one of the layer's,
# with the include folders of the layers it sees, the output in $scratch/out.
compile() {
  local count=$(($# - 2)) source=${*: -2:1} layer=${*: -1} includes=() seen
  for seen in $(sees "$layer"); do
    includes+=("-I$build/layers/$seen")
  done
  "${@:1:count}" "$compiler" "${includes[@]}" -std=c++20 -MD -MT "$source.o" -MF "$source.o.d" \
    -o "$source.o" -c "$source" >"$scratch/out" 2>&1
}
fenced=(sh "$fence" "$scratch/rules")
# refused SOURCE LAYER MESSAGE: the source's compile through the fence fails with the message
# and leaves no object behind.
refused() {
  if compile "${fenced[@]}" "$1" "$2"; then
    fail "$1: the fence let it through"
  elif ! grep -qxF "$3" "$scratch/out"; then
    fail "$1: expected \"$3\", got: $(cat "$scratch/out")"
  elif [[ -e $1.o ]]; then
    fail "$1: the refused compile left its object"
  fi
}

# The spellings that reach past a layer's include folders to the header of another layer:
# beside the including file, through the build's link of the layer's own folder, from the
# layer's include folder, by a macro, and by the whole path.
spell() {
  local layer=$1 up=$2 header=$2/$2_probe.hpp
  case $3 in
    beside) printf '#include "./../%s"\n' "$header" ;;
    through-link) printf '#include "%s/../%s"\n' "$layer" "$header" ;;
    from-include-folder) printf '#include <../%s/%s>\n' "$up" "$header" ;;
    macro) printf '#define PROBE "../%s"\n#include PROBE\n' "$header" ;;
    absolute) printf '#include "%s/%s"\n' "$src" "$header" ;;
  esac
}
spellings=(beside through-link from-include-folder macro absolute)

# A layer, a folder above it, and what the layer may include as the refusal tells it.
cases=(
  "console qualification console"
  "state qualification state"
  "qualification batch qualification, state and console"
  "closing batch closing, state and console"
  "reference batch reference, state and console"
  "batch api batch, qualification, state, console, closing and reference"
  "api server api, batch, qualification, state, console, closing and reference"
  "server app server, api, batch, qualification, state, console, closing and reference"
  "app tests app, qualification, state, console, closing, reference, batch, server and api"
)
for row in "${cases[@]}"; do
  read -r layer up seen <<<"$row"
  for spelling in "${spellings[@]}"; do
    probe=$src/$layer/$spelling.cpp
    { spell "$layer" "$up" "$spelling"; printf 'int probe() { return %s_probe; }\n' "$up"; } >"$probe"
    if ! compile env "$probe" "$layer"; then
      fail "$layer, $spelling: does not reach $up even without the fence: $(cat "$scratch/out")"
      continue
    fi
    rm -f "$probe.o"
    refused "$probe" "$layer" \
      "layer fence: $layer/$spelling.cpp includes $up/${up}_probe.hpp, outside the layers a $layer source may include ($seen)"
  done
done

# What a layer may include builds through the fence, however spelled.
for layer in "${layers[@]}"; do
  probe=$src/$layer/allowed.cpp
  : >"$probe"
  for seen in $(sees "$layer"); do
    printf '#include "%s/%s_probe.hpp"\n#include "./../%s/%s_probe.hpp"\n' \
      "$seen" "$seen" "$seen" "$seen" >>"$probe"
  done
  compile "${fenced[@]}" "$probe" "$layer" || fail "$layer refused its own: $(cat "$scratch/out")"
done
# The tests sit above every layer and may include all, their own headers too.
probe=$src/tests/above.cpp
for folder in "${layers[@]}" tests; do
  printf '#include "%s/%s/%s_probe.hpp"\n' "$src" "$folder" "$folder"
done >"$probe"
compile "${fenced[@]}" "$probe" app || fail "a test refused: $(cat "$scratch/out")"

# A header compiled alone (the build's header_checks/) counts in its layer: the header that
# reaches up is named as the one that includes the higher layer's header.
printf '#include "./../batch/batch_probe.hpp"\n' >"$src/state/reaching.hpp"
check=$build/header_checks/state/reaching.hpp.cpp
mkdir -p "$(dirname "$check")"
printf '#include "state/reaching.hpp"\n' >"$check"
refused "$check" state \
  "layer fence: state/reaching.hpp includes batch/batch_probe.hpp, outside the layers a state source may include (state)"
# A file of the build folder that is no layer's (one it made, say) is refused as well.
printf '#pragma once\n' >"$build/made.hpp"
printf '#include "%s/made.hpp"\n' "$build" >"$src/console/made.cpp"
refused "$src/console/made.cpp" console \
  "layer fence: console/made.cpp includes $build/made.hpp, outside the layers a console source may include (console)"

((failures == 0)) || { echo "$failures failed" >&2; exit 1; }
echo "every spelling refused, every allowed include built"
