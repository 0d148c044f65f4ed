#!/usr/bin/env bash
# The engine beside SDL2's own batched 2D renderer on one workload: N textured 32 x 32 sprites
# moved and rotated every frame, each frame finished with glFinish.
#
#   bench/vs_peer.sh [-r RUNS] [-f FRAMES] [-t THREADS] [-p PEER_SOURCE] [N ...]
#                                                      (default: 5 runs, 300 frames, N 100 1000 10000)
#
# Builds the bench preset's sprites_vs_peer and the peer (into build/bench, never into the
# source tree), then runs engine and peer alternately RUNS times for every N, and prints the median
# of each one's mean ms a frame, their ratio, the median and spread of the ratios of the runs taken
# back to back, and the spread (min - max) of the runs. The machine may be busy: only ratios from
# one run compare. -t sets LP_NUM_THREADS (Mesa's rasteriser threads) for both alike; without it
# the driver takes one per core. The peer's source is looked for in ../shared/bench/sdl_peer.c
# beside the repository (or its worktree folder) unless -p names it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs=5
frames=300
peer_src=""
threads=""
while getopts "r:f:t:p:" opt; do
    case "$opt" in
        r) runs="$OPTARG" ;;
        f) frames="$OPTARG" ;;
        t) threads="$OPTARG" ;;
        p) peer_src="$OPTARG" ;;
        *) echo "usage: $0 [-r RUNS] [-f FRAMES] [-t THREADS] [-p PEER_SOURCE] [N ...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 1000 10000)

if [ -z "$peer_src" ]; then
    for candidate in "$root/../shared/bench/sdl_peer.c" "$root/../../shared/bench/sdl_peer.c"; do
        if [ -f "$candidate" ]; then peer_src="$candidate"; break; fi
    done
fi
if [ -z "$peer_src" ] || [ ! -f "$peer_src" ]; then
    echo "no peer source found; name it with -p path/to/sdl_peer.c" >&2
    exit 1
fi

export SDL_VIDEODRIVER=offscreen
if [ -n "$threads" ]; then export LP_NUM_THREADS="$threads"; fi
build="$root/build/bench"
[ -f "$build/CMakeCache.txt" ] || cmake --preset bench -S "$root" >/dev/null
cmake --build "$build" --target sprites_vs_peer -- -j6 >/dev/null
engine="$build/bench/sprites_vs_peer"
peer="$build/bench/sdl_peer"
# shellcheck disable=SC2046
cc -O2 "$peer_src" $(pkg-config --cflags --libs sdl2 glesv2) -lm -o "$peer"

ms() { sed -n 's/.*ms_per_frame=\([0-9.]*\).*/\1/p'; }

declare -A got last
for ((r = 0; r < runs; ++r)); do
    for n in "${sizes[@]}"; do
        # Alternate which goes first so neither always meets the same moment of the machine.
        if ((r % 2 == 0)); then order=(engine peer); else order=(peer engine); fi
        for who in "${order[@]}"; do
            if [ "$who" = engine ]; then v=$("$engine" "$n" "$frames" 2 | ms)
            else v=$("$peer" "$n" "$frames" 2 | ms); fi
            got[$who,$n]="${got[$who,$n]:-} $v"
            last[$who]="$v"
        done
        got[pair,$n]="${got[pair,$n]:-} $(awk -v e="${last[engine]}" -v p="${last[peer]}" 'BEGIN {printf "%.3f", e / p}')"
    done
done

median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
spread() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk 'NR==1{lo=$1} {hi=$1} END {printf "%s-%s", lo, hi}'; }

echo "runs=$runs frames=$frames threads=${threads:-driver} load=$(cut -d' ' -f1-3 /proc/loadavg)"
printf "| %8s | %10s | %10s | %6s | %20s | %17s | %17s |\n" sprites "engine ms" "peer ms" ratio \
    "paired ratio (range)" "engine spread" "peer spread"
printf "|%s|%s|%s|%s|%s|%s|%s|\n" ---------- ------------ ------------ -------- ---------------------- \
    ------------------- -------------------
for n in "${sizes[@]}"; do
    e=$(echo "${got[engine,$n]}" | median)
    p=$(echo "${got[peer,$n]}" | median)
    ratio=$(awk -v e="$e" -v p="$p" 'BEGIN {printf "%.2f", e / p}')
    paired="$(echo "${got[pair,$n]}" | median) ($(echo "${got[pair,$n]}" | spread))"
    printf "| %8s | %10s | %10s | %6s | %20s | %17s | %17s |\n" "$n" "$e" "$p" "$ratio" "$paired" \
        "$(echo "${got[engine,$n]}" | spread)" "$(echo "${got[peer,$n]}" | spread)"
done
