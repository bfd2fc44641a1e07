#!/bin/sh
# Long fuzz runs for developers (after scripts/setup.sh test has installed
# what the build needs):
#
#   scripts/fuzz-long.sh [SECONDS-PER-TARGET [TARGET ...]]
#
# builds the fuzz targets and runs each (all of them when none is named, e.g.
# fuzz_lookup_space_group_name) for SECONDS (default 3600), KX_FUZZ_JOBS
# (default 4) at once. The corpus each one grows is kept in
# build-fuzz/corpus/<target> for the next run; the log is
# build-fuzz/long/<target>.log, an input that failed is kept in
# build-fuzz/long/artifacts/. Ends with one line per target: inputs run and
# the result.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3600}
[ $# -gt 0 ] && shift
jobs=${KX_FUZZ_JOBS:-4}

"$top/scripts/fuzz-build.sh"

bin=$top/build-fuzz/tests/fuzz
long=$top/build-fuzz/long
mkdir -p "$long"
if [ $# -eq 0 ]; then
  for src in "$top"/tests/fuzz/fuzz_*.cpp; do set -- "$@" "$(basename "$src" .cpp)"; done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0

for name in "$@"; do echo "$name"; done | xargs -P "$jobs" -I{} sh -c '
  cd "$1" && "$2/tests/fuzz/run-target.sh" long "$3/{}" "$2/tests/fuzz/{}.cpp" "$4" "$5/corpus/{}" \
    >"$1/{}.log" 2>&1 && echo ok >"$1/{}.result" || echo FAILED >"$1/{}.result"
' run "$long" "$top" "$bin" "$seconds" "$top/build-fuzz" || true

failed=0
for name in "$@"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$long/$name.log" | tail -1)
  result=$(cat "$long/$name.result" 2>/dev/null || echo FAILED)
  printf '%-40s %12s inputs  %s\n' "$name" "${runs:-?}" "$result"
  [ "$result" = ok ] || failed=1
done
exit $failed
