#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds
# the given preset (all of it, or the named targets). Safe to run again; fast when nothing changed.
set -euo pipefail
preset="${1:?usage: setup.sh PRESET [TARGET...]}"
shift
targets=("$@")
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config
          libbullet-dev librecast-dev nlohmann-json3-dev libcli11-dev libglm-dev
          libcurl4-openssl-dev libgtest-dev libgmock-dev libbenchmark-dev
          libcairo2-dev libsdl2-dev libimgui-dev libgl-dev libgl1-mesa-dri xvfb xauth fonts-dejavu-core fonts-vlgothic
          fonts-font-awesome
          clang-14 libclang-rt-14-dev)  # clang and libFuzzer's runtime for scripts/fuzz.sh
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  # Installing needs root: as root directly, else through sudo; with neither, say what root must run.
  needs_root() {
    echo "setup: missing Debian packages: ${missing[*]}" >&2
    echo "setup: $1; as root, run:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    echo "setup: then run this command again" >&2
    exit 1
  }
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || needs_root "this user is not root and sudo is not installed"
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq || needs_root "apt-get update failed"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    needs_root "apt-get install failed"
fi

if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
if ((${#targets[@]})); then
  cmake --build --preset "$preset" --target "${targets[@]}"
else
  cmake --build --preset "$preset"
fi
