#!/usr/bin/env bash
# Installs the Debian packages that one or more purposes need:
#
#   tools/install-deps.sh game         # build and play: `make run`, `make install`
#   tools/install-deps.sh game test    # the tests and benchmarks: `make test`, `make bench`,
#                                      # `make test-sanitize`, `make format-check`, `make tidy`
#   tools/install-deps.sh game fuzz    # the fuzz targets: `make fuzz`
#   tools/install-deps.sh deb          # the Debian package and its checks: `make deb`
#   tools/install-deps.sh deb-trial    # a fresh Debian root to install it in:
#                                      # tools/trial-deb.sh
#   tools/install-deps.sh web          # the web build: emscripten (python3 serves it)
#   tools/install-deps.sh web-test     # the web build and its browser tests: chromium, node
#                                      # and the npm packages of web/package-lock.json
#   tools/install-deps.sh              # game, test and fuzz (`make coverage` needs all three)
#
# Quiet when everything is already there; uses sudo when not run as root. The game, test and
# fuzz lists name all that their purpose needs, so their recommended packages are left out.
set -euo pipefail

# The game, kajuta-tool and the builders of the game's data files (pictures, level set,
# title pictures: the project's own kajuta_mkdata; translations: msgfmt from gettext).
game_packages=(
    cmake make g++ pkg-config
    libsdl2-dev
    libhersheyfont-dev hershey-fonts-data
    libcli11-dev
    libpng-dev
    gettext
)

# The test suite (GoogleTest), the benchmarks (Google Benchmark), a virtual X server for
# runs in a real window (tools/measure_cpu.sh), and the checks of the code (`make
# format-check`, `make tidy`). The sanitizer build needs nothing more: g++ brings
# AddressSanitizer and UndefinedBehaviorSanitizer.
test_packages=(
    libgtest-dev libgmock-dev googletest
    libbenchmark-dev
    xvfb xauth
    groff-base
    clang-format clang-tidy
)

# The fuzz targets and their coverage report: clang with libFuzzer and its sanitizer
# run-times, and llvm for llvm-profdata and llvm-cov.
fuzz_packages=(
    clang libfuzzer-14-dev libclang-rt-14-dev llvm
)

# The Debian package (`make deb`, `make dist`) and its checks: debhelper runs the CMake build,
# lintian, desktop-file-validate and appstreamcli judge the package and its metadata.
deb_packages=(
    debhelper dpkg-dev fakeroot git
    lintian desktop-file-utils appstream
)

purposes=("$@")
[ ${#purposes[@]} -eq 0 ] && purposes=(game test fuzz)

packages=()     # installed without their recommended packages
web_packages=() # installed as Debian recommends
web_test=false
for purpose in "${purposes[@]}"; do
    case "$purpose" in
    game) packages+=("${game_packages[@]}") ;;
    test) packages+=("${test_packages[@]}") ;;
    fuzz) packages+=("${fuzz_packages[@]}") ;;
    deb) packages+=("${deb_packages[@]}") ;;
    deb-trial) packages+=(debootstrap) ;;
    web) web_packages+=(emscripten python3) ;;
    web-test)
        web_packages+=(emscripten python3 chromium)
        web_test=true
        command -v npm >/dev/null || web_packages+=(npm)
        ;;
    *)
        echo "install-deps.sh: unknown purpose '$purpose' (game, test, fuzz, deb, deb-trial, web, web-test)" >&2
        exit 2
        ;;
    esac
done

# The browser tests' npm packages, exactly as the lock file pins them; again only when the
# lock file changed since the last install.
install_npm_packages() {
    $web_test || return 0
    local web
    web="$(dirname "$0")/../web"
    if cmp -s "$web/package-lock.json" "$web/node_modules/.installed-lock.json"; then
        return 0
    fi
    echo "Installing the npm packages of web/package-lock.json"
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error &&
        cp package-lock.json node_modules/.installed-lock.json)
}

# The packages of the list that are not installed yet.
missing_of() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            echo "$package"
        fi
    done
}

mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_web < <(missing_of "${web_packages[@]}")
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_web[@]} -eq 0 ]; then
    install_npm_packages
    exit 0
fi

echo "Installing missing packages: ${missing[*]} ${missing_web[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
[ ${#missing[@]} -eq 0 ] || $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
[ ${#missing_web[@]} -eq 0 ] || $sudo apt-get install -y -q "${missing_web[@]}"
install_npm_packages
