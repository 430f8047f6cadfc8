#!/usr/bin/env bash
# clang-tidy, with the checks of .clang-tidy, over every C++ file of the project that the
# build in BUILD compiles (its compile_commands.json), JOBS files at a time; the files may be
# narrowed to those under the folders named after JOBS.
#
#   tools/run-tidy.sh BUILD JOBS [FOLDER...]   # default folders: src tools tests bench fuzz
#
# Prints every finding with its file and line; exits 1 if there is any.
set -euo pipefail
build=${1:?usage: tools/run-tidy.sh BUILD JOBS [FOLDER...]}
jobs=${2:?usage: tools/run-tidy.sh BUILD JOBS [FOLDER...]}
shift 2
folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=(src tools tests bench fuzz)

root=$(cd "$(dirname "$0")/.." && pwd -P)
database="$build/compile_commands.json"
if [ ! -f "$database" ]; then
    echo "run-tidy.sh: no $database: configure the build first" >&2
    exit 2
fi

pattern="^$root/($(IFS='|'; echo "${folders[*]}"))/"
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" | grep -E "$pattern" | sort -u)
if [ ${#files[@]} -eq 0 ]; then
    echo "run-tidy.sh: no file of ${folders[*]} in $database" >&2
    exit 2
fi

# One clang-tidy per file; each prints its findings in one piece, so that the findings of
# files checked at the same time do not mix. clang-tidy's count of the warnings it hid (in
# system headers, or of checks that are off) is left out.
check_one() {
    local output status=0
    output=$(clang-tidy -p "$1" --quiet "$2" 2>&1) || status=$?
    output=$(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' <<<"$output" || true)
    [ -z "$output" ] || printf '%s\n' "$output"
    return $status
}
export -f check_one

echo "clang-tidy: ${#files[@]} files of ${folders[*]}, $jobs at a time"
if printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" bash -c 'check_one "$0" "$1"' "$build"; then
    echo "clang-tidy: no findings"
    exit 0
fi
echo "clang-tidy: findings above (the checks and why each is on: .clang-tidy)" >&2
exit 1
