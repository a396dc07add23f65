#!/usr/bin/env bash
# The two ways into the project on a fresh Debian 12 machine:
#   ./dev.sh play   install what is missing, build, start the game
#   ./dev.sh test   install what is missing, build, run every test (also under the sanitizers)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential dpkg-dev desktop-file-utils appstream cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libsqlite3-dev libtinyxml2-dev zlib1g-dev
  librsvg2-dev libcairo2-dev libpng-dev libfontconfig-dev lame fontconfig fonts-noto-cjk fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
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

case "${1:-}" in
  play)
    install_missing
    build dev
    shift
    exec ./build/dev/app/wobblix "$@"
    ;;
  test)
    install_missing
    build dev
    ctest --preset dev
    build asan
    ctest --preset asan
    build fuzz
    ./fuzz/run-all.sh build/fuzz
    ;;
  *)
    echo "usage: $0 play [game options] | test" >&2
    exit 2
    ;;
esac
