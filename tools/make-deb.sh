#!/usr/bin/env bash
# tools/make-deb.sh BUILD OUT: the Debian package of the game, from the working tree as it is
# (its tracked and new files, not the ignored ones), built in OUT/kajuta-VERSION/ with
# dpkg-buildpackage, debhelper and the CMake build; then lintian judges it. BUILD is a
# configured build directory: its release.txt gives the version and the date of NEWS.md's
# newest release, which debian/changelog is written from.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
out=$2
read -r version date < "$build/release.txt"
maintainer=$(sed -n 's/^Maintainer: //p' debian/control)
tree="$out/kajuta-$version"

rm -rf "$out"
mkdir -p "$tree"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
        [ -e "$file" ] && printf '%s\0' "$file"
    done |
    tar --null -T - -cf - | tar -xf - -C "$tree"

cat > "$tree/debian/changelog" <<CHANGELOG
kajuta ($version) unstable; urgency=medium

  * Release $version; NEWS.md says what it brings.

 -- $maintainer  $(date -R -u -d "$date")
CHANGELOG

(cd "$tree" && DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)}" dpkg-buildpackage -us -uc -b)
package=$(ls "$out"/kajuta_"$version"_*.deb)
echo "make-deb.sh: $package, $(du -k "$package" | cut -f1) KiB"
# Errors and warnings fail the package; the informational tags are shown too.
lintian --info --display-info --fail-on error,warning "$package"
