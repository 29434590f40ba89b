#!/usr/bin/env bash
# Builds the browser build's libraries from Debian's source packages with Emscripten, into a
# cache outside the clone, and prints the install prefix on its last line.
#   scripts/web-deps.sh            fetch (apt-get source), build and install what is missing
# The prefix is keyed by the source versions, the Emscripten version and this recipe, so a
# cache whose versions match is reused as it stands. JJ_WEB_CACHE moves the cache; JJ_WEB_JOBS
# sets the build's parallelism (nproc by default).
set -euo pipefail

# Debian source packages, in build order (freetype before SDL2_ttf, SDL2 before its add-ons).
SOURCES=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer box2d sqlite3)
# Bumped whenever the recipe below changes what it builds.
RECIPE=1

cache=${JJ_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/juicejar-web}
jobs=${JJ_WEB_JOBS:-$(nproc)}
log() { echo "web-deps: $*" >&2; }

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# apt-get source needs deb-src lines; add them for the same suites the machine installs from.
ensure_deb_src() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' && return 0
  local src=/etc/apt/sources.list.d/debian.sources list=/etc/apt/sources.list
  if [ -f "$src" ]; then
    log "adding deb-src entries beside $src"
    sed 's/^Types: deb$/Types: deb-src/' "$src" | "${sudo[@]}" tee /etc/apt/sources.list.d/juicejar-deb-src.sources >/dev/null
  elif [ -f "$list" ]; then
    log "adding deb-src entries beside $list"
    sed -n 's/^deb /deb-src /p' "$list" | "${sudo[@]}" tee /etc/apt/sources.list.d/juicejar-deb-src.list >/dev/null
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' || {
    log "no Debian source packages can be found (deb-src)"; exit 1; }
}

# The version apt-get source fetches: the highest one offered.
source_version() {
  apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
}

ensure_deb_src
key_text="recipe $RECIPE; $(emcc --version | sed -n 1p)"
for p in "${SOURCES[@]}"; do key_text+="; $p $(source_version "$p")"; done
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix=$cache/prefix-$key
if [ -f "$prefix/.complete" ]; then
  log "reusing $prefix"
  echo "$prefix"
  exit 0
fi
log "building into $prefix ($key_text)"

work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
# Debian's emscripten runs its JavaScript tools with Debian's node modules (acorn).
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

cd "$work"
fetch() {
  local p=$1
  apt-get source --download-only -q "$p" >/dev/null 2>&1 || apt-get source --download-only "$p" >&2
  local dsc
  dsc=$(ls "${p}"_*.dsc | sort -V | tail -1)
  # apt checked the files against the archive's signed index; dpkg-source's own signature
  # check has no keyring here and only warns.
  dpkg-source -x "$dsc" "src-$p" >"src-$p.log" 2>&1 || { cat "src-$p.log" >&2; exit 1; }
}

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  # Emscripten's own SDL 1 headers and library must stay out of the way.
  -DCMAKE_C_FLAGS=-sUSE_SDL=0 -DCMAKE_CXX_FLAGS=-sUSE_SDL=0 -DCMAKE_EXE_LINKER_FLAGS=-sUSE_SDL=0
  "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG")
cmake_lib() {
  local p=$1; shift
  emcmake cmake -S "src-$p" -B "build-$p" "${common[@]}" "$@" >"build-$p.log" 2>&1 || {
    tail -40 "build-$p.log" >&2; exit 1; }
  cmake --build "build-$p" -j "$jobs" >>"build-$p.log" 2>&1 && cmake --install "build-$p" >>"build-$p.log" 2>&1 || {
    tail -40 "build-$p.log" >&2; exit 1; }
  log "built $p"
}

for p in "${SOURCES[@]}"; do fetch "$p"; done

cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# PNG and JPEG through the bundled stb_image; nothing else is loaded.
cmake_lib libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# WAV and Ogg Vorbis (the bundled stb_vorbis) only.
cmake_lib libsdl2-mixer -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
cmake_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SQLite's source tree makes its one-file form with host tools (tclsh), then Emscripten compiles
# that. No threads, no extension loading in the browser.
(
  mkdir -p build-sqlite3 && cd build-sqlite3
  ../src-sqlite3/configure --disable-tcl >sqlite-configure.log 2>&1 && make -j "$jobs" sqlite3.c >sqlite-make.log 2>&1
) || { tail -40 build-sqlite3/sqlite-*.log >&2; exit 1; }
# WAL needs shared memory the browser's file system does not give: the rollback journal it is.
emcc -O2 -c build-sqlite3/sqlite3.c -o build-sqlite3/sqlite3.o -DSQLITE_THREADSAFE=0 \
  -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_WAL
mkdir -p "$prefix/lib" "$prefix/include"
emar rcs "$prefix/lib/libsqlite3.a" build-sqlite3/sqlite3.o
cp build-sqlite3/sqlite3.h src-sqlite3/src/sqlite3ext.h "$prefix/include/" 2>/dev/null ||
  cp build-sqlite3/sqlite3.h "$prefix/include/"
log "built sqlite3"

# The header-only libraries are Debian's own (libglm-dev, nlohmann-json3-dev).
cp -r /usr/include/glm /usr/include/nlohmann "$prefix/include/"

printf '%s\n' "$key_text" >"$prefix/versions.txt"
touch "$prefix/.complete"
cd "$cache" && rm -rf "$work"
echo "$prefix"
