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
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
if ((${#targets[@]})); then
  cmake --build --preset "$preset" --target "${targets[@]}"
else
  cmake --build --preset "$preset"
fi
