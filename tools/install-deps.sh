#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need.
# Quiet when everything is already there; uses sudo when not run as root.
#   install-deps.sh            the game, its tools and its tests
#   install-deps.sh web        the web build: emscripten
#   install-deps.sh web-test   the web build and its browser tests: chromium, node and the
#                              npm packages of web/package-lock.json
set -euo pipefail
purpose="${1:-}"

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
case "$purpose" in
web) packages=(emscripten) ;;
web-test) packages=(emscripten chromium) ;;
esac
command -v npm >/dev/null || [ "$purpose" != web-test ] || packages+=(npm)

# The browser tests' npm packages, exactly as the lock file pins them; again only when the
# lock file changed since the last install.
install_npm_packages() {
    [ "$purpose" = web-test ] || return 0
    local web
    web="$(dirname "$0")/../web"
    if cmp -s "$web/package-lock.json" "$web/node_modules/.installed-lock.json"; then
        return 0
    fi
    echo "Installing the npm packages of web/package-lock.json"
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error &&
        cp package-lock.json node_modules/.installed-lock.json)
}

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    install_npm_packages
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"
install_npm_packages
