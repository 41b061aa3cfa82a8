#!/usr/bin/env bash
# Builds the browser build's C++ libraries with emscripten from Debian's own source packages into
# build/web-deps/: Bullet (its three libraries), SDL2 (static), and Dear ImGui's sources unpacked for
# the game's build to compile. Each is built once; delete build/web-deps/ to start again.
# Debian's source lists are read through a private apt configuration, so the system's stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build/web-deps"
jobs="${WEB_JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # emscripten's optimiser needs Debian's acorn
mkdir -p "$root/src" "$root/build" "$root/prefix/include" "$root/prefix/lib"

# The machine's own Debian sources, read as source lists (deb-src) in a private apt configuration.
fetch_sources() {
  local apt="$root/apt"
  rm -rf "$apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
  else
    : >"$apt/sources.list"
  fi
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  cat >"$apt/apt.conf" <<CONF
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
APT::Sandbox::User "root";
CONF
  export APT_CONFIG="$apt/apt.conf"
  apt-get update -qq
  (cd "$root/src" && apt-get source -qq "$@" >/dev/null)
}

src_dir() { ls -d "$root/src/$1"-*/ 2>/dev/null | grep -v '\.orig' | head -1; }

# Optimised for size, as the game is (the page's download), with the game's floating-point rules:
# no contraction into fused multiply-adds. A library built with other flags is built again.
flags="-Oz -DNDEBUG -ffp-contract=off -fexceptions"
built() { [ "$(cat "$root/prefix/.$1" 2>/dev/null)" = "$flags" ]; }

need=()
built bullet || need+=(bullet)
built sdl2 || need+=(libsdl2)
[ -f "$root/prefix/.imgui" ] || need+=(imgui)
missing=()
for p in "${need[@]}"; do [ -n "$(src_dir "$p")" ] || missing+=("$p"); done
((${#missing[@]} == 0)) || fetch_sources "${missing[@]}"

if ! built bullet; then
  src="$(src_dir bullet)"
  rm -rf "$root/build/bullet"
  emcmake cmake -S "$src" -B "$root/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="$flags" -DCMAKE_C_FLAGS_RELEASE="$flags" \
    -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=OFF >/dev/null
  cmake --build "$root/build/bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics
  find "$root/build/bullet" -name '*.a' -exec cp {} "$root/prefix/lib/" \;
  mkdir -p "$root/prefix/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$root/prefix/include/bullet/" \;)
  echo "$flags" >"$root/prefix/.bullet"
fi

if ! built sdl2; then
  rm -rf "$root/build/sdl2"
  emcmake cmake -S cmake/sdl2-web -B "$root/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_INSTALL_PREFIX="$root/prefix" -DSDL_SOURCE="$(src_dir libsdl2)" >/dev/null
  cmake --build "$root/build/sdl2" -j "$jobs"
  cmake --install "$root/build/sdl2" >/dev/null
  echo "$flags" >"$root/prefix/.sdl2"
fi

if [ ! -f "$root/prefix/.imgui" ]; then
  src="$(src_dir imgui)"
  rm -rf "$root/prefix/imgui"
  mkdir -p "$root/prefix/imgui/backends"
  cp "$src"/imgui*.cpp "$src"/imgui*.h "$src"/imconfig.h "$src"/imstb_*.h "$root/prefix/imgui/"
  cp "$src"/backends/imgui_impl_sdl.* "$src"/backends/imgui_impl_opengl3* "$root/prefix/imgui/backends/"
  touch "$root/prefix/.imgui"
fi

# The header-only libraries, each by its own folder rather than all of /usr/include.
for d in nlohmann CLI glm; do ln -sfn "/usr/include/$d" "$root/prefix/include/$d"; done
ln -sf /usr/include/stb/stb_image_write.h "$root/prefix/include/stb_image_write.h"
echo "web libraries ready in $root/prefix"
