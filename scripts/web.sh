#!/usr/bin/env bash
# The browser build (scripts/jj.sh web, web-serve and the web step of jj.sh test).
#   scripts/web.sh build        the libraries (cached, scripts/web-deps.sh), the desktop tools'
#                               assets, then build/web/site; prints the sizes
#   scripts/web.sh serve [PORT] serves build/web/site on 127.0.0.1 (default port 8026)
#   scripts/web.sh test         headless Chromium plays the built page (web/test/browser_test.cjs)
# JJ_WEB_HOST_PRESET names the desktop build whose tools make the atlases, sounds and font
# (release by default; jj.sh test passes dev, which it has built already).
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${JJ_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/juicejar-web}
site=build/web/site
# The browser driver, from the npm registry into the cache; it downloads no browser of its own.
PUPPETEER_VERSION=24.9.0

build_site() {
  local host=${JJ_WEB_HOST_PRESET:-release} start=$SECONDS
  cmake --preset "$host" >/dev/null
  cmake --build --preset "$host" --target jj_art jj_sounds jj_fonts
  local deps
  deps=$(bash scripts/web-deps.sh | tail -1)
  JJ_WEB_DEPS=$deps JJ_WEB_HOST_ASSETS=$PWD/build/$host/bin/assets-gen cmake --preset web >/dev/null
  cmake --build --preset web
  report_sizes
  echo "web: built $site in $((SECONDS - start)) s"
}

report_sizes() {
  local total=0 gz=0 f raw zipped
  for f in juicejar.wasm juicejar.js juicejar.data; do
    raw=$(stat -c %s "$site/$f")
    zipped=$(gzip -9 -c "$site/$f" | wc -c)
    total=$((total + raw))
    gz=$((gz + zipped))
    printf 'web: %-14s %9d bytes, %9d gzip -9\n' "$f" "$raw" "$zipped"
  done
  printf 'web: transferred  %9d bytes, %9d gzip -9 (%s MB)\n' "$total" "$gz" "$(awk "BEGIN{printf \"%.2f\", $gz / 1048576}")"
}

run_test() {
  local modules=$cache/node-puppeteer-$PUPPETEER_VERSION
  if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
    mkdir -p "$modules"
    npm install --silent --no-audit --no-fund --prefix "$modules" "puppeteer-core@$PUPPETEER_VERSION" >&2
  fi
  [ -f "$site/juicejar.wasm" ] || { echo "web: no build in $site (scripts/web.sh build)" >&2; exit 1; }
  NODE_PATH=$modules/node_modules node web/test/browser_test.cjs "$site" "$@"
}

cmd=${1:-build}
[ $# -gt 0 ] && shift
case "$cmd" in
  build) build_site ;;
  sizes) report_sizes ;;
  serve)
    port=${1:-8026}
    echo "web: http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
    ;;
  test) run_test "$@" ;;
  *)
    echo "usage: $0 build|sizes|serve [PORT]|test" >&2
    exit 2
    ;;
esac
