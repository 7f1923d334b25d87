#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again:
# it does nothing (and prints nothing) when every package is already present.
# With --fuzz it also installs clang and libFuzzer for the fuzz preset; with
# --arm64 the aarch64 cross compiler, qemu-user and the arm64 builds of the
# libraries (multiarch) for the arm64 preset and scripts/arm64.sh.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsdl2-dev
  libepoxy-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev
  libopenal-dev
  libstb-dev fonts-dejavu-core
  nlohmann-json3-dev
  librsvg2-bin
  python3
  libgtest-dev libgmock-dev libbenchmark-dev
)
add_arm64_architecture=false
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang-14 libfuzzer-14-dev)
elif [ "${1:-}" = "--arm64" ]; then
  add_arm64_architecture=true
  packages+=(
    g++-aarch64-linux-gnu qemu-user
    libsdl2-dev:arm64
    libepoxy-dev:arm64 libegl-dev:arm64 libgl1-mesa-dri:arm64 libegl-mesa0:arm64
    libbullet-dev:arm64
    libopenal-dev:arm64
    libstb-dev:arm64
    libgtest-dev:arm64 libgmock-dev:arm64
  )
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--fuzz | --arm64]" >&2
  exit 2
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if $add_arm64_architecture && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
fi
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
