#!/usr/bin/env bash
# Measures the CPU use of the windowed game while it waits: the title, the idle menu and a
# cabin in play with nothing moving. Each is run under Xvfb, given two seconds to settle,
# then measured over ten seconds as a share of one core (user + system time).
# Usage: tools/measure_cpu.sh [BUILD_DIR]   (default: build)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
seconds=10
settle=2
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT


measure() {
    local label=$1 keys=$2
    printf '%s' "$keys" >"$work/script.txt"
    cat >"$work/run.sh" <<RUN
#!/usr/bin/env bash
"$build/kajuta" --data "$build/game" --replay "$work/script.txt" ${KAJUTA_ARGS:-} &
pid=\$!
sleep $settle
start=\$(awk '{ print \$14 + \$15 }' /proc/\$pid/stat)
sleep $seconds
end=\$(awk '{ print \$14 + \$15 }' /proc/\$pid/stat)
kill \$pid
wait \$pid 2>/dev/null || true
awk -v t=\$((end - start)) -v hz=$ticks -v s=$seconds -v label="$label" \
    'BEGIN { printf "%-34s %5.2f %% of one core\n", label, 100 * t / hz / s }'
RUN
    chmod +x "$work/run.sh"
    xvfb-run -a -s "-screen 0 1920x1080x24" "$work/run.sh"
}

measure "title (flame animation)" ""
measure "menu, idle" $'Enter\n'
measure "cabin 1 in play, nothing moving" $'Enter\n+500 Enter\n'
