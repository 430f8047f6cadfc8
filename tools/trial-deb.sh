#!/usr/bin/env bash
# tools/trial-deb.sh PACKAGE ROOT: the package on a fresh Debian 12 (a debootstrap minbase
# root made in ROOT, as root): installed with apt install ./PACKAGE, started headless through
# the whole default set, then purged with its dependencies. Prints what each step cost, and
# fails when a file of the package stays behind. Needs tools/install-deps.sh deb-trial.
set -euo pipefail
cd "$(dirname "$0")/.."
package=$(realpath "$1")
root=$2
mirror=${MIRROR:-http://deb.debian.org/debian}
seconds() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(seconds)" 'BEGIN { printf "%.0f s", b - a }'; }
disk() { du -sxm "$root" | cut -f1; }
# Every file of the root but the logs and apt's and dpkg's own records of what happened.
files() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./var/log -o -path ./var/cache \
        -o -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./tmp \) -prune -o -print |
        LC_ALL=C sort)
}

rm -rf "$root"
mkdir -p "$(dirname "$root")"
start=$(seconds)
debootstrap --variant=minbase bookworm "$root" "$mirror" > "$root.debootstrap.log" 2>&1
echo "debootstrap minbase bookworm: $(elapsed "$start"), $(disk) MB"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT
files > "$root.before.txt"

cp "$package" "$root/tmp/"
chroot "$root" apt-get update -q > /dev/null
before=$(disk)
start=$(seconds)
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    "./tmp/$(basename "$package")" > "$root.install.log" 2>&1
newly=$(grep -c '^Setting up ' "$root.install.log")
fetched=$(sed -n 's/^Need to get \([^ ]* [kM]\?B\).*/\1/p' "$root.install.log" | head -1)
echo "apt install ./$(basename "$package"): $(elapsed "$start"), $newly packages set up" \
    "(kajuta with its dependencies), ${fetched:-nothing} to download, +$(($(disk) - before)) MB"

{
    printf 'Enter\n+100 Enter\n'
    for solution in data/solutions/[0-9]*.txt; do
        cat "$solution"
        echo
    done
} > "$root/tmp/morvi.txt"
mkdir -p "$root/tmp/home"
start=$(seconds)
chroot "$root" env HOME=/tmp/home PATH=/usr/bin:/bin:/usr/games kajuta --version
chroot "$root" env HOME=/tmp/home PATH=/usr/bin:/bin:/usr/games kajuta --headless \
    --replay /tmp/morvi.txt --linger 5000 --screenshot /tmp/end.png
echo "kajuta (from PATH, fresh home): the whole default set in $(elapsed "$start")," \
    "$(ls "$root/tmp/home/.local/share/kajuta/DANE" | wc -l) default files in the home's game directory"

start=$(seconds)
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q --autoremove kajuta \
    > "$root.purge.log" 2>&1
echo "apt purge --autoremove kajuta: $(elapsed "$start"), $(grep -c '^Removing ' "$root.purge.log") packages removed"
files > "$root.after.txt"
# What the install left: nothing of the package may stay; the dependencies' maintainer
# scripts may leave their own traces (dbus adds a system user, and adduser its backups).
comm -13 "$root.before.txt" "$root.after.txt" > "$root.left.txt"
if grep -i kajuta "$root.left.txt" >&2; then
    echo "trial-deb.sh: the purge left the package's files above behind" >&2
    exit 1
fi
if [ -s "$root.left.txt" ]; then
    echo "nothing of kajuta left behind; its dependencies' scripts left:" $(cat "$root.left.txt")
else
    echo "nothing left behind: the root's files are those of before the install"
fi
