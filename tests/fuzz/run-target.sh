#!/bin/sh
# Runs one fuzz target with its seeds and its dictionary.
#
#   run-target.sh smoke BINARY SOURCE
#       a fixed number of inputs (KX_FUZZ_RUNS, default 20000) from a fixed
#       random seed, at most KX_FUZZ_CAP seconds (default 20)
#   run-target.sh long BINARY SOURCE SECONDS CORPUS
#       for SECONDS, growing the corpus kept in the folder CORPUS
#
# The source names what the target starts from, in lines of its own:
#   // fuzz-seeds: PATH            every file of tests/fixtures/PATH (a file or a folder)
#   // fuzz-seeds: PATH lines      every line of that file (not empty, not starting with '#')
#   // fuzz-seeds: PATH blocks     every block of lines of that file (blocks are separated
#                                  by empty lines; one starting with '#' is left out)
#   // fuzz-dict: NAME             the dictionary tests/fuzz/dict/NAME (one line each)
#
# Any crash, hang (an input that runs longer than 10 s), leak or sanitizer
# report ends the run with a failure; the input is kept as
# artifacts/<target>-crash-... (or -timeout-, -leak-) in the working folder.
set -eu

mode=$1 bin=$2 src=$3 seconds=${4:-} corpus=${5:-}
name=$(basename "$src" .cpp)
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$here/../fixtures

work=$(mktemp -d "${TMPDIR:-/tmp}/kxfuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/seeds" "$work/corpus"

sed -n 's|^// fuzz-seeds: *||p' "$src" | while read -r path how; do
  from=$fixtures/$path
  [ -e "$from" ] || { echo "$name: no seeds at tests/fixtures/$path" >&2; exit 1; }
  if [ "$how" = lines ]; then
    awk -v out="$work/seeds/$(basename "$path")" \
      'length($0) && !/^#/ { f = sprintf("%s-%05d", out, NR); printf "%s", $0 > f; close(f) }' "$from"
  elif [ "$how" = blocks ]; then
    awk -v out="$work/seeds/$(basename "$path")" 'BEGIN { RS = "" }
      !/^#/ { f = sprintf("%s-%05d", out, NR); printf "%s\n", $0 > f; close(f) }' "$from"
  elif [ -n "$how" ]; then
    echo "$name: unknown seed form '$how'" >&2; exit 1
  elif [ -d "$from" ]; then
    find "$from" -type f | while read -r f; do cp "$f" "$work/seeds/$(echo "${f#$fixtures/}" | tr / _)"; done
  else
    cp "$from" "$work/seeds/$(echo "$path" | tr / _)"
  fi
done

# The inputs that once failed a target are kept in
# tests/fixtures/fuzz-regressions/<target>/ and run first, every time. Those
# of faults not mended yet wait in fuzz-regressions/open/<target>/, which is
# not run, and move up once the fault is mended.
if [ -d "$fixtures/fuzz-regressions/$name" ]; then
  for f in "$fixtures/fuzz-regressions/$name"/*; do
    [ -f "$f" ] && cp "$f" "$work/seeds/regression-$(basename "$f")"
  done
fi

# libFuzzer takes one dictionary: the target's dictionaries go into one.
set --
for d in $(sed -n 's|^// fuzz-dict: *||p' "$src"); do
  [ -f "$here/dict/$d" ] || { echo "$name: no dictionary tests/fuzz/dict/$d" >&2; exit 1; }
  cat "$here/dict/$d" >>"$work/dict"
done
[ -f "$work/dict" ] && set -- "-dict=$work/dict"

mkdir -p artifacts
set -- "$@" -timeout=10 -print_final_stats=1 -artifact_prefix="$PWD/artifacts/$name-"

# The targets' own temporary folders go inside the work folder, so that
# they go with it even when a target crashes.
mkdir "$work/tmp"
export TMPDIR="$work/tmp"

rc=0
case "$mode" in
  smoke)
    "$bin" "$@" -runs="${KX_FUZZ_RUNS:-20000}" -max_total_time="${KX_FUZZ_CAP:-20}" -seed=1 \
      "$work/corpus" "$work/seeds" || rc=$?
    ;;
  long)
    mkdir -p "$corpus"
    "$bin" "$@" -max_total_time="$seconds" "$corpus" "$work/seeds" || rc=$?
    ;;
  *)
    echo "usage: run-target.sh smoke|long BINARY SOURCE [SECONDS CORPUS]" >&2
    exit 2
    ;;
esac
exit $rc
