#!/usr/bin/env bash
# tools/check-deb.sh DEB_BUILD BUILD: the package that make deb left in DEB_BUILD, checked as a
# player's machine would meet it. Its file list is the one below; unpacked into a temporary
# root (dpkg-deb -x) the program there, started from elsewhere with a fresh home, plays the
# whole default level set from its shipped solutions and ends on the same screen as BUILD's
# program, in Polish and in English; its desktop entry and AppStream metadata pass their
# validators.
set -euo pipefail
cd "$(dirname "$0")/.."
debs=$1
build=$2
read -r version date < "$build/release.txt"
package=$(ls "$debs"/kajuta_"$version"_*.deb)
fail() {
    echo "check-deb.sh: $*" >&2
    exit 1
}

[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "the package's version is not $version"

expected_files="./usr/games/kajuta
./usr/share/applications/kajuta.desktop
./usr/share/doc/kajuta/changelog.gz
./usr/share/doc/kajuta/copyright
./usr/share/games/kajuta/DANE/dane1.dat
./usr/share/games/kajuta/DANE/dane1en.dat
./usr/share/games/kajuta/DANE/dane2.dat
./usr/share/games/kajuta/DANE/mistrz.gra
./usr/share/games/kajuta/DANE/morvi.gra
./usr/share/games/kajuta/Rysunki.dat
./usr/share/icons/hicolor/128x128/apps/kajuta.png
./usr/share/icons/hicolor/256x256/apps/kajuta.png
./usr/share/icons/hicolor/32x32/apps/kajuta.png
./usr/share/icons/hicolor/48x48/apps/kajuta.png
./usr/share/icons/hicolor/64x64/apps/kajuta.png
./usr/share/locale/en/LC_MESSAGES/kajuta.mo
./usr/share/man/man6/kajuta.6.gz
./usr/share/metainfo/io.github.kajuta.Kajuta.metainfo.xml"
files=$(dpkg-deb -c "$package" | awk '{print $6}' | grep -v '/$' | LC_ALL=C sort)
if [ "$files" != "$expected_files" ]; then
    diff <(echo "$expected_files") <(echo "$files") >&2 || true
    fail "the package's files are not the expected ones (< expected, > in the package)"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$package" "$root"
desktop-file-validate "$root/usr/share/applications/kajuta.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.kajuta.Kajuta.metainfo.xml"
[ "$("$root/usr/games/kajuta" --version)" = "kajuta $version" ] || fail "--version is not $version"

# The whole default set: the title, Start, then each cabin's shipped solution.
script="$work/morvi.txt"
{
    printf 'Enter\n+100 Enter\n'
    for solution in data/solutions/[0-9]*.txt; do
        cat "$solution"
        echo
    done
} > "$script"
mkdir -p "$work/elsewhere" "$work/home"
for language in pl en; do
    (cd "$work/elsewhere" &&
        env -u KAJUTA_DATA -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" \
            "$root/usr/games/kajuta" --headless --lang $language --replay "$script" \
            --linger 5000 --screenshot "$work/unpacked-$language.png") ||
        fail "the unpacked program failed in $language"
    rm -rf "$work/built-game"
    cp -r "$build/game" "$work/built-game"
    "$build/kajuta" --headless --data "$work/built-game" --lang $language --replay "$script" \
        --linger 5000 --screenshot "$work/built-$language.png"
    cmp "$work/unpacked-$language.png" "$work/built-$language.png" ||
        fail "the unpacked program's last screen in $language is not the built program's"
done
for file in Rysunki.dat DANE/morvi.gra DANE/mistrz.gra; do
    cmp "$root/usr/share/games/kajuta/$file" "$work/home/.local/share/kajuta/$file" ||
        fail "the per-user game directory lacks $file"
done
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the program wrote into the directory it started in"
echo "check-deb.sh: $package is sound: $(echo "$files" | wc -l) files, the whole default set played"
