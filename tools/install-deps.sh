#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need.
# Quiet when everything is already there; uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    libsdl2-dev
    libhersheyfont-dev hershey-fonts-data
    libcli11-dev
    libpng-dev
    gettext
    libgtest-dev libgmock-dev googletest
    libbenchmark-dev
    xvfb xauth
    clang libfuzzer-14-dev libclang-rt-14-dev llvm
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"
