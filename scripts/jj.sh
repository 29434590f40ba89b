#!/usr/bin/env bash
# Set-up and build entry point: installs what is missing, builds, then runs the game or the tests.
#   scripts/jj.sh run [game args...]   release build, then the game in a window
#   scripts/jj.sh test                 dev and asan builds, every test suite of both
#   scripts/jj.sh bench                release build, then every benchmark
#   scripts/jj.sh package [--chroot]   the Debian package (build/package/*.deb), then its test;
#                                      --chroot also installs it with apt into a fresh Debian (root)
#   scripts/jj.sh fuzz SECONDS         clang fuzz build, then every fuzzer for SECONDS each
#                                      (JJ_FUZZ_PARALLEL=N runs N at a time; corpora in build/fuzz/corpus)
#   scripts/jj.sh web                  browser build into build/web/site (scripts/web.sh)
#   scripts/jj.sh web-serve [PORT]     the same, then serves it on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev libglm-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth fonts-wqy-microhei librsvg2-bin pngquant sqlite3
  vorbis-tools python3-fonttools libvorbis-dev pulseaudio
  desktop-file-utils appstream lintian dpkg-dev file man-db)

# Only the fuzz command needs these.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# Only the package command's --chroot needs this.
CHROOT_PACKAGES=(mmdebstrap)
# The browser build and its test (the test command runs them too): Emscripten, the tools that
# unpack and prepare Debian's source packages, and the browser.
WEB_PACKAGES=(emscripten dpkg-dev tcl chromium)
command -v npm >/dev/null || WEB_PACKAGES+=(nodejs npm)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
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
    install_missing "${WEB_PACKAGES[@]}"
    # tsan builds and runs only the suites labelled "threaded" (JJ_TSAN_SUITES in CMakeLists.txt).
    for preset in dev asan tsan; do
      build "$preset"
      # Window tests need a display; xvfb-run gives each run its own.
      xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs"
    done
    # The browser build, with the dev build's asset tools, played in headless Chromium.
    JJ_WEB_HOST_PRESET=dev bash scripts/web.sh build
    bash scripts/web.sh test
    ;;
  web)
    install_missing "${WEB_PACKAGES[@]}"
    bash scripts/web.sh build
    ;;
  web-serve)
    install_missing "${WEB_PACKAGES[@]}"
    bash scripts/web.sh build
    exec bash scripts/web.sh serve "$@"
    ;;
  fuzz)
    seconds=${1:?usage: $0 fuzz SECONDS}
    install_missing "${FUZZ_PACKAGES[@]}"
    build fuzz
    mkdir -p build/fuzz/corpus build/fuzz/crashes
    parallel=${JJ_FUZZ_PARALLEL:-1}
    failed=0
    run_one() {
      local exe=$1 name=${1##*/fuzz_}
      mkdir -p "build/fuzz/corpus/$name" "build/fuzz/crashes/$name"
      local seeds=tests/fuzz/seeds/$name
      [ -d "$seeds" ] || seeds=
      # New inputs go to the first folder; the seeds stay as they are.
      "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build/fuzz/crashes/$name/" "build/fuzz/corpus/$name" $seeds \
        >"build/fuzz/$name.log" 2>&1
    }
    pids=() names=()
    for exe in build/fuzz/bin/fuzz_*; do
      run_one "$exe" & pids+=($!) names+=("${exe##*/fuzz_}")
      if [ ${#pids[@]} -ge "$parallel" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
      fi
    done
    for p in "${pids[@]}"; do wait "$p" || failed=1; done
    for name in "${names[@]}"; do
      runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$name.log" | grep -o '[0-9]*$' || echo '?')
      crashes=$(find "build/fuzz/crashes/$name" -type f | wc -l)
      echo "fuzz $name: $runs executions, $crashes crashes (log build/fuzz/$name.log)"
    done
    exit $failed
    ;;
  package)
    chroot=no
    [ "${1:-}" = "--chroot" ] && chroot=yes
    if [ "$chroot" = yes ]; then install_missing "${CHROOT_PACKAGES[@]}"; else install_missing; fi
    # Debian's own build flags, with every hardening option; the preset puts the programs in
    # /usr/games as Debian wants for a games package. Both programs link the engine statically:
    # each drops the functions it never calls (0.9 MB of 4.9).
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    sections="-ffunction-sections -fdata-sections"
    cmake --preset package \
      -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS) $sections" \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) $sections" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS) -Wl,--gc-sections" >/dev/null
    cmake --build --preset package
    rm -f build/package/*.deb
    cpack --preset package
    deb=$(ls build/package/*.deb)
    bash tests/install/package_test.sh "$deb" "$PWD"
    [ "$chroot" = no ] || bash tests/install/chroot_test.sh "$deb"
    ;;
  bench)
    install_missing
    build release
    for b in ./build/release/bin/bench_*; do "$b" "$@"; done
    ;;
  *)
    echo "usage: $0 run|test|bench|package|fuzz SECONDS|web|web-serve [PORT]" >&2
    exit 2
    ;;
esac
