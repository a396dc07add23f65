#!/usr/bin/env bash
# Builds the libraries the game links for the web (SDL2 and its image, font and mixer parts, SQLite,
# tinyxml2, zlib, libpng, FreeType) with emscripten, from the same Debian source packages the native build
# uses, once per set of source versions, into the user's cache folder. Prints the install prefix.
#   tools/web/build-deps.sh            build what is missing, print the prefix
#   tools/web/build-deps.sh --prefix   print the prefix the current versions would use, build nothing
set -euo pipefail

CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/wobblix-web"
JOBS="${WOBBLIX_JOBS:-8}"

# Binary package whose source package we build, in build order (each may link the ones before it).
DEV_PACKAGES=(zlib1g-dev libpng-dev libfreetype-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsdl2-mixer-dev libsqlite3-dev libtinyxml2-dev)

source_of() {
  dpkg-query -W -f='${source:Package}=${source:Version}' "$1"
}

versions() {
  for p in "${DEV_PACKAGES[@]}"; do source_of "$p"; echo; done
}

# The key covers the versions and this script, so a changed recipe rebuilds too.
key="$({ versions; cat "$0"; emcc --version | head -1; } | sha256sum | cut -c1-16)"
PREFIX="$CACHE/deps-$key"

if [ "${1:-}" = "--prefix" ]; then
  echo "$PREFIX"
  exit 0
fi
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

log() { echo "web deps: $*" >&2; }

WORK="$CACHE/work-$key"
# Half-made builds of other recipes or versions are of no further use.
find "$CACHE" -maxdepth 1 -name 'work-*' ! -name "work-$key" -exec rm -rf {} + 2>/dev/null || true
# A run that stopped half way goes on from the last library it finished.
mkdir -p "$WORK/src" "$WORK/done" "$PREFIX"

# deb-src entries made from the machine's own deb entries, in a private apt configuration: the machine's
# apt setup stays as it is.
private_apt() {
  local apt="$WORK/apt"
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/sources.list.d"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt/sources.list"
  else
    : >"$apt/sources.list"
  fi
  APT_OPTS=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt" -o "Dir::Cache::archives=$apt/archives"
    -o "APT::Sandbox::User=root")
  apt-get "${APT_OPTS[@]}" update -q >&2
}

fetch_sources() {
  cd "$WORK/src"
  [ -f "$WORK/done/sources" ] && return 0
  private_apt
  for p in "${DEV_PACKAGES[@]}"; do
    local wanted
    wanted="$(source_of "$p")"
    log "source $wanted"
    # A version the archive no longer serves (a security update replaced it) falls back to the current one.
    apt-get "${APT_OPTS[@]}" source -q --only-source "$wanted" >&2 ||
      apt-get "${APT_OPTS[@]}" source -q --only-source "${wanted%%=*}" >&2
  done
  touch "$WORK/done/sources"
}

src_dir() {
  find "$WORK/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1
}

# Everything is static and built without threads: the game's web build has none.
export CFLAGS="-O2 -I$PREFIX/include"
export CXXFLAGS="-O2 -I$PREFIX/include"
export LDFLAGS="-L$PREFIX/lib"
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
# emcc's optimiser runs on node and needs acorn, which Debian installs outside a non-Debian node's path;
# without it every configure check that links fails and the libraries are set up wrongly.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

cmake_build() {
  local dir=$1
  shift
  emcmake cmake -S "$dir" -B "$dir/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" "$@" >&2
  cmake --build "$dir/web-build" -j"$JOBS" >&2
  cmake --install "$dir/web-build" >&2
}

build_zlib() {
  # Through its configure: its CMake wants a file the Debian source lacks.
  cd "$(src_dir zlib)"
  CHOST=wasm32 emconfigure ./configure --static --prefix="$PREFIX" >&2
  emmake make -j"$JOBS" libz.a >&2
  emmake make install >&2
}

build_png() {
  cmake_build "$(src_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" -DSKIP_INSTALL_PROGRAMS=ON
}

build_freetype() {
  # The same zlib as everything else, or the link meets its symbols twice.
  cmake_build "$(src_dir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$PREFIX/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$PREFIX/include"
}

build_sdl() {
  cmake_build "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF
}

build_sdl_image() {
  cmake_build "$(src_dir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_BMP=OFF \
    -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}

build_sdl_ttf() {
  cmake_build "$(src_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
}

build_sdl_mixer() {
  # MP3 through the decoder it carries; the game plays nothing else.
  cmake_build "$(src_dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON
}

build_sqlite() {
  # The amalgamation is made by the source's own native tools, then compiled as one file.
  local dir
  dir="$(src_dir sqlite3)"
  cd "$dir"
  if [ ! -f sqlite3.c ]; then
    mkdir -p native && cd native
    ../configure --disable-tcl >&2
    make -j"$JOBS" sqlite3.c >&2
    cp sqlite3.c sqlite3.h sqlite3ext.h ..
    cd ..
  fi
  emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
    -DSQLITE_ENABLE_FTS5=0 >&2
  emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$PREFIX/include/"
  local version
  version="$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' sqlite3.h)"
  cat >"$PREFIX/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}

build_tinyxml() {
  cmake_build "$(src_dir tinyxml2)" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF
}

fetch_sources
mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include"
for step in zlib png freetype sdl sdl_image sdl_ttf sdl_mixer sqlite tinyxml; do
  [ -f "$WORK/done/$step" ] && continue
  log "building $step"
  (build_$step)
  touch "$WORK/done/$step"
done
versions >"$PREFIX/versions.txt"
rm -rf "$WORK"
touch "$PREFIX/.complete"
echo "$PREFIX"
