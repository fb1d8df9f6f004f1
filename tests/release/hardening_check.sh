#!/bin/sh
# Checks that a built program carries the hardening of the release build: a position-independent
# executable, full RELRO (read-only relocations, bound at start), the stack protector, checked
# buffer functions and the C++ library's assertions.
#   hardening_check.sh PROGRAM
set -u
program=${1:?usage: hardening_check.sh PROGRAM}
failed=0
fail() { echo "not hardened: $1" >&2; failed=1; }

readelf -h "$program" | grep -q 'Type: *DYN' || fail "not a position-independent executable"
readelf -lW "$program" | grep -q 'GNU_RELRO' || fail "no RELRO segment"
readelf -d "$program" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || fail "relocations not bound at start (-z now)"
symbols=$(nm -D "$program")
echo "$symbols" | grep -q '__stack_chk_fail' || fail "no stack protector"
echo "$symbols" | grep -Eq '__[a-z]+_chk' || fail "no checked buffer functions (_FORTIFY_SOURCE)"
# The library's assertions call its reporting function (or, in older libraries, print their
# message themselves).
echo "$symbols" | grep -q '__glibcxx_assert_fail' || grep -aq "Assertion '%s' failed" "$program" ||
  fail "no C++ library assertions (_GLIBCXX_ASSERTIONS)"
[ "$failed" -eq 0 ] && echo "hardened: $program"
exit "$failed"
