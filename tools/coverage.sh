#!/usr/bin/env bash
# Line coverage of the game's code (src/) by the test suite and the fuzz corpus, per folder:
# a report to read, not a gate. Runs the test suite of a coverage build (KAJUTA_COVERAGE),
# then every fuzz target once over each input of its seed corpus and of what fuzz runs of
# FUZZ_BUILD found, merges the profiles and prints the lines covered of every folder.
#   tools/coverage.sh COVERAGE_BUILD [FUZZ_BUILD]
# COVERAGE_TESTS=0 leaves the test suite out, to see what the fuzz corpus reaches alone;
# COVERAGE_TARGETS="game title" runs only those fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)
fuzz_build=$(cd "${2:-build-fuzz}" 2>/dev/null && pwd || echo "${2:-build-fuzz}")
profiles="$build/profiles"
rm -rf "$profiles"
mkdir -p "$profiles"
export LLVM_PROFILE_FILE="$profiles/%p.profraw"

if [ "${COVERAGE_TESTS:-1}" != 0 ]; then
    echo "coverage: the test suite"
    (cd "$build" && ctest -j "${JOBS:-$(nproc)}" >"$build/coverage-tests.log" 2>&1) ||
        echo "coverage: some tests failed (see $build/coverage-tests.log); counted all the same"
fi

objects=()
for program in "$build"/kajuta_fuzz_*; do
    [ -x "$program" ] || continue
    name=${program##*/kajuta_fuzz_}
    if [ -n "${COVERAGE_TARGETS:-}" ] && [[ " $COVERAGE_TARGETS " != *" $name "* ]]; then
        continue
    fi
    corpora=()
    for dir in "$PWD/tests/fuzz/corpus/$name" "$build/seed-corpus/$name" \
        "$fuzz_build/fuzz-corpus/$name"; do
        [ -d "$dir" ] && corpora+=("$dir")
    done
    [ ${#corpora[@]} -gt 0 ] || continue
    inputs=$(find "${corpora[@]}" -type f | wc -l)
    echo "coverage: $name, $inputs inputs"
    # One process for the lot; -runs=0 runs every input once and does no fuzzing.
    "$program" -runs=0 -timeout=30 "${corpora[@]}" >"$build/coverage-fuzz-$name.log" 2>&1 ||
        echo "coverage: $name stopped early (see $build/coverage-fuzz-$name.log)"
    objects+=(-object "$program")
done

llvm-profdata merge -sparse "$profiles"/*.profraw -o "$build/coverage.profdata"
for program in "$build/kajuta" "$build/kajuta-tool" "$build/kajuta_tests"; do
    [ -x "$program" ] && objects+=(-object "$program")
done

# Per file: the line count and the lines missed, summed per folder of src/. A header reached
# through the include roots of several layers (build/layers/<layer>/<folder>/) is listed once
# per root; the root that covers most of it counts.
llvm-cov report -instr-profile="$build/coverage.profdata" "${objects[@]:1}" \
    -ignore-filename-regex='^(/usr/|.*/(tests|fuzz|tools|bench)/)' >"$build/coverage-report.txt"
awk '
    /^Filename/ {
        gsub(/Missed /, "Missed_")
        for (i = 1; i <= NF; i++) if ($i == "Lines") lines = i
        next
    }
    !lines || $1 == "TOTAL" { next }
    {
        path = ""
        if (match($1, /(^|\/)layers\/[^\/]+\//)) path = substr($1, RSTART + RLENGTH)
        else if (match($1, /(^|\/)src\//)) path = substr($1, RSTART + RLENGTH)
        if (path == "") next
        covered = $lines - $(lines + 1)
        if (!(path in size) || covered > best[path]) { size[path] = $lines; best[path] = covered }
    }
    END {
        for (path in size) {
            folder = index(path, "/") ? substr(path, 1, index(path, "/") - 1) : "(main)"
            total[folder] += size[path]; got[folder] += best[path]
            all += size[path]; allGot += best[path]
        }
        for (f in total)
            printf "%-10s %8d %8d %6.1f%%\n", f, total[f], got[f], 100 * got[f] / total[f] | "sort"
        close("sort")
        printf "%-10s %8d %8d %6.1f%%\n", "all", all, allGot, 100 * allGot / all
    }' "$build/coverage-report.txt" | { printf '%-10s %8s %8s %7s\n' folder lines covered percent; cat; }
echo "coverage: per file in $build/coverage-report.txt"
