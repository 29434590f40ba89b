#!/usr/bin/env bash
# Set-up and build entry point: installs what is missing, builds, then runs the game or the tests.
#   scripts/jj.sh run [game args...]   release build, then the game in a window
#   scripts/jj.sh test                 dev and asan builds, every test suite of both
#   scripts/jj.sh bench                release build, then every benchmark
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev libglm-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth fonts-wqy-microhei librsvg2-bin)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}

jobs=$(nproc)
cmd=${1:-run}
[ $# -gt 0 ] && shift
case "$cmd" in
  run)
    install_missing
    build release
    exec ./build/release/bin/juicejar "$@"
    ;;
  test)
    install_missing
    for preset in dev asan; do
      build "$preset"
      # Window tests need a display; xvfb-run gives each run its own.
      xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs"
    done
    ;;
  bench)
    install_missing
    build release
    for b in ./build/release/bin/bench_*; do "$b" "$@"; done
    ;;
  *)
    echo "usage: $0 run|test|bench" >&2
    exit 2
    ;;
esac
