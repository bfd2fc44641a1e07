#!/bin/sh
# Builds the fuzz targets of tests/fuzz in build-fuzz: clang with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, no GUI.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${KX_BUILD_JOBS:-$(nproc 2>/dev/null || echo 4)}
cmake -S "$top" -B "$top/build-fuzz" -DKX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$top/build-fuzz" -j "$jobs"
