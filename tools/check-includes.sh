#!/usr/bin/env bash
# The include rules that the layer libraries cannot see by themselves: no source reaches a
# header through "../" (a path past its own include roots), and nothing outside the platform
# layer includes SDL's headers (the tests drive the window through SDL, so they may).
# Prints each breach and fails; silent when all hold: tools/check-includes.sh SOURCE_DIR
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

sources=$(find src tests fuzz bench tools -name '*.cpp' -o -name '*.h' | sort)
count=$(wc -l <<<"$sources")
if [ "$count" -lt 100 ]; then
    echo "check-includes: found only $count sources; is this the source tree?" >&2
    exit 1
fi

failed=0
# shellcheck disable=SC2086
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' $sources; then
    echo 'check-includes: include headers by folder ("play/moves.h"), never through "../"' >&2
    failed=1
fi
game_sources=$(grep -vE '^(src/platform|tests)/' <<<"$sources" || true)
# shellcheck disable=SC2086
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<SDL' $game_sources; then
    echo 'check-includes: only src/platform/ may include SDL' >&2
    failed=1
fi
exit "$failed"
