#!/usr/bin/env bash
# The two ways into the project on a fresh Debian 12 machine:
#   ./dev.sh play   install what is missing, build, start the game
#   ./dev.sh test   install what is missing, build, run every test (also under the sanitizers and on the web)
#   ./dev.sh web    install what is missing, build the game for the browser, serve it at http://127.0.0.1:8080/
#   ./dev.sh web build   the same without serving
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential dpkg-dev desktop-file-utils appstream cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libsqlite3-dev libtinyxml2-dev zlib1g-dev
  librsvg2-dev libcairo2-dev libpng-dev libwebp-dev webp libfontconfig-dev lame opus-tools gettext fontconfig fonts-noto-cjk fonts-dejavu-core fonts-dosis
  libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless)
# The web build: emscripten and its optimiser's parser, the font cutter, a source package tool for the
# libraries, and the browser its tests play in.
WEB_PACKAGES=(emscripten node-acorn python3-fonttools dpkg-dev chromium)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

configure() {
  local preset=$1
  [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"
}

build() {
  configure "$1"
  cmake --build --preset "$1"
}

# Any node with npm will do; Debian's comes only where there is none, so another install is left alone.
install_node() {
  command -v node >/dev/null && command -v npm >/dev/null && return 0
  install_missing nodejs npm
}

# The web build packs the native build's resources and is compared with its runner.
build_web() {
  install_missing "${PACKAGES[@]}" "${WEB_PACKAGES[@]}"
  install_node
  build dev
  build web
}

test_web() {
  build_web
  [ -d tests/web/node_modules/playwright-core ] || npm ci --prefix tests/web --no-audit --no-fund
  ctest --preset web
}

case "${1:-}" in
  play)
    install_missing "${PACKAGES[@]}"
    build dev
    shift
    exec ./build/dev/app/wobblix "$@"
    ;;
  test)
    install_missing "${PACKAGES[@]}"
    build dev
    ctest --preset dev
    build asan
    ctest --preset asan
    build fuzz
    ./fuzz/run-all.sh build/fuzz
    test_web
    ;;
  web)
    build_web
    [ "${2:-}" = "build" ] && exit 0
    echo "Wobblix is served at http://127.0.0.1:8080/ (Ctrl-C stops it)"
    exec /usr/bin/python3 -m http.server 8080 --bind 127.0.0.1 --directory build/web/site
    ;;
  *)
    echo "usage: $0 play [game options] | test | web [build]" >&2
    exit 2
    ;;
esac
