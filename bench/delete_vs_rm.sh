#!/usr/bin/env bash
# Deletes a folder of empty subfolders, alternately with the local pane's delete (DeleteSelection, which empties it
# with the delete walk) and with rm -rf, at two sizes (1,000 and 10,000 subfolders by default), and prints each
# time, the ratio ours/rm at each size and the ratio of our large time to our small one, beside rm's, which shows
# how much of the growth is the file system's. It judges nothing: the figures are for the reader.
#
# Each delete gets a tree made afresh. Ours is timed for DeleteSelection alone; rm for its whole run, whose start-up
# (a millisecond or so, printed too) weighs on the small size only.
#
# Usage: bench/delete_vs_rm.sh [PAIRS [SMALL LARGE]]        (5 pairs by default; from any folder)
# BENCH_DELETE=/path/to/bench_delete overrides the program (default: build/bench/bench_delete).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/bench/vsftpd_for_bench.sh" # for its helpers only: this bench needs no server
deleter="${BENCH_DELETE:-$repo/build/bench/bench_delete}"
pairs="${1:-5}"
small="${2:-1000}"
large="${3:-10000}"

[ -x "$deleter" ] || bench_fail "$deleter is missing: build the project first (cmake -S . -B build && cmake --build build)"
work="$(mktemp -d /tmp/vorlick-bench-delete-XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/parent"

make_tree() {
    mkdir "$work/parent/tree"
    (cd "$work/parent/tree" && seq -f 'folder %05g' 1 "$1" | xargs -d '\n' mkdir)
}

# Sets elapsed (seconds) for one delete of a tree of $2 subfolders with tool $1.
timed_delete() {
    local tool="$1" size="$2" start end
    make_tree "$size"
    if [ "$tool" = ours ]; then
        "$deleter" "$work/parent" tree >"$work/tool.out" 2>&1 || bench_fail "our delete failed: $(cat "$work/tool.out")"
        elapsed="$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' "$work/tool.out")"
    else
        start="$(bench_now_ns)"
        rm -rf "$work/parent/tree"
        end="$(bench_now_ns)"
        elapsed="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", (e - s) / 1e9 }')"
    fi
    [ ! -e "$work/parent/tree" ] || bench_fail "$tool left the tree behind"
}

start="$(bench_now_ns)"
rm -rf "$work/nothing"
end="$(bench_now_ns)"
echo "rm -rf of nothing (its start-up): $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", (e - s) / 1e9 }') s"
echo
echo "== delete of a folder of empty subfolders, $pairs pairs at each size"
printf '%-6s %10s %10s %10s %8s\n' pair subfolders "ours s" "rm s" ratio
ours_small=() ours_large=() rm_small=() rm_large=() ratio_small=() ratio_large=() growth=() rm_growth=()
for i in $(seq 1 "$pairs"); do
    for size in $([ $((i % 2)) -eq 1 ] && echo "$small $large" || echo "$large $small"); do
        for tool in $([ $((i % 2)) -eq 1 ] && echo ours rm || echo rm ours); do
            timed_delete "$tool" "$size"
            if [ "$tool" = ours ]; then ours_s="$elapsed"; else rm_s="$elapsed"; fi
        done
        ratio="$(awk -v a="$ours_s" -v b="$rm_s" 'BEGIN { printf "%.2f", a / b }')"
        printf '%-6s %10s %10.4f %10.4f %8s\n' "$i" "$size" "$ours_s" "$rm_s" "$ratio"
        if [ "$size" = "$small" ]; then
            ours_small+=("$ours_s") rm_small+=("$rm_s") ratio_small+=("$ratio") pair_small="$ours_s" pair_rm_small="$rm_s"
        else
            ours_large+=("$ours_s") rm_large+=("$rm_s") ratio_large+=("$ratio") pair_large="$ours_s" pair_rm_large="$rm_s"
        fi
    done
    growth+=("$(awk -v a="$pair_large" -v b="$pair_small" 'BEGIN { printf "%.2f", a / b }')")
    rm_growth+=("$(awk -v a="$pair_rm_large" -v b="$pair_rm_small" 'BEGIN { printf "%.2f", a / b }')")
done
echo "median at $small: ours $(bench_median "${ours_small[@]}") s, rm $(bench_median "${rm_small[@]}") s, ours/rm $(bench_median "${ratio_small[@]}")"
echo "median at $large: ours $(bench_median "${ours_large[@]}") s, rm $(bench_median "${rm_large[@]}") s, ours/rm $(bench_median "${ratio_large[@]}")"
echo "median ratio ours $large/$small: $(bench_median "${growth[@]}") (sizes $((large / small))x; rm's own: $(bench_median "${rm_growth[@]}"))"
