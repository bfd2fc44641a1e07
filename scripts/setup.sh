#!/bin/sh
# Set-up of KELVRIX on a Debian 12 machine.
#   scripts/setup.sh start   install what the program needs and is missing, build, lay out
#                            the program folder, start
#   scripts/setup.sh test    install what the program and the tests need and is missing,
#                            make the de_DE.UTF-8 locale, build with sanitizers, run every
#                            test (first a short run of every fuzz target, then all others)
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-start}
jobs=$(nproc 2>/dev/null || echo 4)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages of the lists given (files in scripts/) that are
# missing.
install_packages() {
  missing=""
  for p in $(cd "$top/scripts" && cat "$@" | grep -v '^#'); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  if [ -n "$missing" ]; then
    echo "Installing:$missing"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
  fi
}

# The tests prove that numbers stay in the C form under a comma locale.
ensure_comma_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    as_root sh -c "sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen; \
      grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen; locale-gen >/dev/null"
  fi
}

# The program folder holds the program and the run-time data beside it; the
# program takes its working folder as the program folder.
lay_out_program_folder() {
  dest="$top/build/program"
  mkdir -p "$dest"
  if [ -d "$top/data" ]; then cp -R "$top/data/." "$dest/"; fi
  cp "$top/build/kelvrix" "$dest/kelvrix"
}

case "$mode" in
  start)
    install_packages program-packages.txt
    cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_TESTS=OFF >/dev/null
    cmake --build "$top/build" -j "$jobs" --target kelvrix
    lay_out_program_folder
    cd "$top/build/program"
    exec ./kelvrix
    ;;
  test)
    install_packages program-packages.txt packages.txt
    ensure_comma_locale
    cmake -S "$top" -B "$top/build-test" -DCMAKE_BUILD_TYPE=Debug -DKX_SANITIZE=ON >/dev/null
    cmake --build "$top/build-test" -j "$jobs"
    "$top/scripts/fuzz-build.sh"
    (cd "$top/build-fuzz" && ctest --output-on-failure -j "$jobs")
    cd "$top/build-test"
    exec ctest --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: scripts/setup.sh start|test" >&2
    exit 2
    ;;
esac
