#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for the given number of seconds, all at once, each
# starting from its seed corpus under tests/fuzz/corpus/ and from what earlier runs found.
# Prints the executions of each target; fails when any target finds a fault (its log and the
# input that broke it are left in the build directory). A NAME=SECONDS argument gives one
# target a time of its own.
#   tools/run-fuzz.sh BUILD_DIR SECONDS [NAME=SECONDS...]
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)  # absolute: the targets change directory
seconds=$2
declare -A FUZZ_TARGET_SECONDS=()
for own in "${@:3}"; do
    FUZZ_TARGET_SECONDS[${own%%=*}]=${own#*=}
done

targets=()
for program in "$build"/kajuta_fuzz_*; do
    [ -x "$program" ] && targets+=("${program##*/kajuta_fuzz_}")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build"; exit 1; }

pids=()
for name in "${targets[@]}"; do
    found="$build/fuzz-corpus/$name"
    artifacts="$build/fuzz-artifacts/$name"
    mkdir -p "$found" "$artifacts"
    extra=()
    # A whole-game input plays a whole run of the game, spiral wipes and hints (a solver
    # search of 5,000 states in this build) included: some seconds in this instrumented build.
    timeout=10
    [ "$name" = game ] && timeout=120
    [ -f "fuzz/$name.dict" ] && extra+=(-dict="$PWD/fuzz/$name.dict")
    for seeds in "$PWD/tests/fuzz/corpus/$name" "$build/seed-corpus/$name"; do
        [ -d "$seeds" ] && extra+=("$seeds")
    done
    "$build/kajuta_fuzz_$name" -max_total_time="${FUZZ_TARGET_SECONDS[$name]:-$seconds}" \
        -timeout="$timeout" -print_final_stats=1 -artifact_prefix="$artifacts/" "$found" "${extra[@]}" \
        >"$build/fuzz-$name.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    name=${targets[$i]}
    log="$build/fuzz-$name.log"
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
        printf '%-12s %4s s  %12s executions  no findings\n' "$name" \
            "${FUZZ_TARGET_SECONDS[$name]:-$seconds}" "${runs:-?}"
    else
        failed=1
        printf '%-12s FAILED, see %s and %s\n' "$name" "$log" "$build/fuzz-artifacts/$name/"
        grep -E 'property broken|ERROR|SUMMARY|runtime error' "$log" | head -5
    fi
done
exit $failed
