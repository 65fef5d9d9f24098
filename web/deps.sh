#!/usr/bin/env bash
# Builds the libraries the web tree links, for WebAssembly, from their Debian sources: Bullet, Recast and
# Detour, SDL2 and GoogleTest, each with emcmake into build/web-deps/PREFIX. Emscripten's own ports would
# download at build time and are frozen in Debian's package, so the sources come from the machine's own
# package archive instead: `apt-get source` under a private apt configuration whose deb-src lines are made
# here from the machine's own apt sources (nothing of the system's apt state changes). GoogleTest's source
# comes with Debian's libgtest-dev. Does nothing when everything is built already.
#
#   web/deps.sh [DIR]   (default: build/web-deps)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/web-deps}
prefix=$dir/prefix
jobs=${HUNT_JOBS:-$(nproc)}
stamp=$prefix/.built-v1
mkdir -p "$dir/src" "$prefix/include"

# The header-only libraries, from the machine's own Debian packages (scripts/setup installs them).
for h in glm nlohmann CLI stb; do
  if [ ! -d "$prefix/include/$h" ]; then cp -rL "/usr/include/$h" "$prefix/include/$h"; fi
done
# The page's fonts: the same Debian font as the desktop window's (fonts-dejavu-core).
mkdir -p "$prefix/share/fonts"
for f in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  [ -f "$prefix/share/fonts/$f" ] || cp "/usr/share/fonts/truetype/dejavu/$f" "$prefix/share/fonts/$f"
done
if [ -f "$stamp" ]; then exit 0; fi

# The deb-src lines: every deb line of the machine's sources, as deb-src, in a private apt tree.
apt_dir=$dir/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d"
: >"$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$apt_dir/sources.list"
fi
for f in /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # deb822 stanzas: Types names deb (and perhaps deb-src); the copy names deb-src only.
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root" -qq)
if [ ! -f "$apt_dir/.updated" ]; then
  echo "web deps: reading the machine's source package lists" >&2
  apt-get "${apt_opts[@]}" update
  touch "$apt_dir/.updated"
fi

# The same versions as the machine's own -dev packages, where they are installed.
source_of() {
  local pkg=$1 src=$2 version
  version=$(dpkg-query -W -f='${source:Version}' "$pkg" 2>/dev/null || true)
  if [ -n "$version" ]; then echo "$src=$version"; else echo "$src"; fi
}

fetch() {
  local name=$1 source_package=$2
  if [ -d "$dir/src/$name" ]; then return; fi
  echo "web deps: fetching the source of $source_package" >&2
  local tmp
  tmp=$(mktemp -d "$dir/src/.fetch.XXXXXX")
  (cd "$tmp" && apt-get "${apt_opts[@]}" source "$source_package" >/dev/null)
  local unpacked
  unpacked=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  mv "$unpacked" "$dir/src/$name"
  rm -rf "$tmp"
}

fetch bullet "$(source_of libbullet-dev bullet)"
fetch recast "$(source_of librecast-dev recastnavigation)"
fetch sdl2 "$(source_of libsdl2-dev libsdl2)"

build() {
  local name=$1 source=$2
  shift 2
  echo "web deps: building $name" >&2
  emcmake cmake -S "$source" -B "$dir/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$dir/build-$name.log" 2>&1
  cmake --build "$dir/build/$name" -j "$jobs" >>"$dir/build-$name.log" 2>&1
  cmake --install "$dir/build/$name" >>"$dir/build-$name.log" 2>&1
}

build bullet "$dir/src/bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_SHARED_LIBS=OFF \
  -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF
build recast "$dir/src/recast" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF -DBUILD_SHARED_LIBS=OFF
build sdl2 "$dir/src/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
touch "$stamp"
