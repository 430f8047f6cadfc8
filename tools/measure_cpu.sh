#!/usr/bin/env bash
# Measures what the windowed game costs while it waits: CPU on the title, in the idle menu and
# in a cabin with nothing moving, its resident memory and threads in the menu, and the time
# from launch to the first frame handed to the display. Each state runs under Xvfb, is given
# two seconds to settle, then is measured over ten seconds as a share of one core (user +
# system time). Several builds are measured in turns in the same session, so that their
# figures can be compared on a machine that others share.
# Usage: tools/measure_cpu.sh [BUILD_DIR...]   (default: build; RUNS=3 rounds)
set -euo pipefail

builds=()
for dir in "${@:-build}"; do
    builds+=("$(cd "$dir" && pwd)")
done
runs=${RUNS:-3}
seconds=10
settle=2
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first frame is the first return from one of SDL's presenting calls, noted by a small
# library preloaded into the program.
cat >"$work/first_frame.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
static int noted;
static void note(void) {
    if (noted++) return;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    FILE *out = fopen(getenv("FIRST_FRAME_FILE"), "w");
    if (out) { fprintf(out, "%lld\n", now.tv_sec * 1000000000LL + now.tv_nsec); fclose(out); }
}
int SDL_UpdateWindowSurface(void *w) {
    int (*real)(void *) = (int (*)(void *))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    int result = real(w);
    note();
    return result;
}
int SDL_UpdateWindowSurfaceRects(void *w, const void *rects, int count) {
    int (*real)(void *, const void *, int) =
        (int (*)(void *, const void *, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    int result = real(w, rects, count);
    note();
    return result;
}
void SDL_RenderPresent(void *r) {
    void (*real)(void *) = (void (*)(void *))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(r);
    note();
}
C
cc -shared -fPIC -O2 -o "$work/first_frame.so" "$work/first_frame.c" -ldl

# One state of one build: prints "cpu-percent first-frame-ms rss-kB threads".
measure() {
    local build=$1 keys=$2
    printf '%s' "$keys" >"$work/script.txt"
    cat >"$work/run.sh" <<RUN
#!/usr/bin/env bash
start=\${EPOCHREALTIME/./}
FIRST_FRAME_FILE="$work/first_frame" LD_PRELOAD="$work/first_frame.so" \
    "$build/kajuta" --data "$build/game" --replay "$work/script.txt" ${KAJUTA_ARGS:-} 2>/dev/null &
pid=\$!
sleep $settle
begin=\$(awk '{ print \$14 + \$15 }' /proc/\$pid/stat)
sleep $seconds
end=\$(awk '{ print \$14 + \$15 }' /proc/\$pid/stat)
rss=\$(awk '/^VmRSS:/ { print \$2 }' /proc/\$pid/status)
threads=\$(awk '/^Threads:/ { print \$2 }' /proc/\$pid/status)
kill \$pid
wait \$pid 2>/dev/null || true
first=\$(cat "$work/first_frame" 2>/dev/null || echo 0)
rm -f "$work/first_frame"
awk -v t=\$((end - begin)) -v hz=$ticks -v s=$seconds -v first=\$first -v start=\$start \
    -v rss=\$rss -v threads=\$threads \
    'BEGIN { printf "%.2f %.0f %d %d\n", 100 * t / hz / s, (first / 1000 - start) / 1000, rss, threads }'
RUN
    chmod +x "$work/run.sh"
    xvfb-run -a -s "-screen 0 1920x1080x24" "$work/run.sh"
}

states=("title (flame animation)" "menu, idle" "cabin 1 in play, nothing moving")
keys=("" $'Enter\n' $'Enter\n+500 Enter\n')

for ((run = 1; run <= runs; ++run)); do
    for build in "${builds[@]}"; do
        for i in "${!states[@]}"; do
            read -r cpu first rss threads < <(measure "$build" "${keys[$i]}")
            printf '%-34s %6.2f %% of one core  first frame %4d ms  %6d kB  %3d threads  %s (run %d)\n' \
                "${states[$i]}" "$cpu" "$first" "$rss" "$threads" "$build" "$run"
        done
    done
done
