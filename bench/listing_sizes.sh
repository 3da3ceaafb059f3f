#!/usr/bin/env bash
# Lists a folder of 10,000 and one of 100,000 entries (by default; one in a hundred a folder) on a vsftpd on
# 127.0.0.1 with ShowRemoteFolder (the listing parsed into the hidden lists and shown in the remote pane), in
# alternating rounds, and prints each time and the ratio of the large time to the small one; curl's LIST of the
# same folders is timed in the same rounds, so that the server's and the loopback's share of the growth shows
# beside ours. It judges nothing: the figures are for the reader.
#
# Ours is timed for ShowRemoteFolder alone (the "listing" figure of bench_listing); curl for its whole run.
#
# Usage: bench/listing_sizes.sh [ROUNDS [SMALL LARGE]]        (5 rounds by default; run as root, from any folder)
# BENCH_LISTING=/path/to/bench_listing overrides the program (default: build/bench/bench_listing).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/bench/vsftpd_for_bench.sh"
lister="${BENCH_LISTING:-$repo/build/bench/bench_listing}"
rounds="${1:-5}"
small="${2:-10000}"
large="${3:-100000}"

[ -x "$lister" ] || bench_fail "$lister is missing: build the project first (cmake -S . -B build && cmake --build build)"
bench_require curl
bench_start_vsftpd
echo "vsftpd on 127.0.0.1:$port; lister: $lister"

for size in "$small" "$large"; do
    mkdir -p "$work/root/entries$size"
    (cd "$work/root/entries$size" && seq -f 'folder %06g' 1 $((size / 100)) | xargs -d '\n' mkdir &&
        seq -f 'file number %06g.txt' 1 $((size - size / 100)) | xargs -d '\n' touch)
done

# Sets elapsed (seconds) for one listing of the folder of $2 entries with tool $1; fails when the tool did not get
# every entry.
timed_listing() {
    local tool="$1" size="$2" start end got
    if [ "$tool" = ours ]; then
        QT_QPA_PLATFORM=offscreen "$lister" 127.0.0.1 "$port" "$user" "$work/password" "/entries$size" \
            >"$work/tool.out" 2>&1 || bench_fail "our lister failed: $(cat "$work/tool.out")"
        got="$(sed -n 's/.*entries=\([0-9]*\).*/\1/p' "$work/tool.out")"
        elapsed="$(sed -n 's/.*listing=\([0-9.]*\).*/\1/p' "$work/tool.out")"
    else
        start="$(bench_now_ns)"
        curl -sS --netrc-file "$work/netrc" "ftp://127.0.0.1:$port/entries$size/" >"$work/tool.out" \
            2>"$work/tool.err" || bench_fail "curl failed: $(cat "$work/tool.err")"
        end="$(bench_now_ns)"
        got="$(wc -l <"$work/tool.out")"
        elapsed="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", (e - s) / 1e9 }')"
    fi
    [ "$got" -eq "$size" ] || bench_fail "$tool listed $got entries of $size"
}

echo
echo "== ShowRemoteFolder of $small and $large entries, $rounds rounds"
printf '%-6s %10s %10s %8s %10s %10s %8s\n' round "ours $small" "ours $large" ratio "curl $small" "curl $large" ratio
ratios=() curl_ratios=() ours_small=() ours_large=()
# Listings first that count for nothing, so that no round pays alone for a cold cache.
timed_listing curl "$small"
timed_listing curl "$large"
for i in $(seq 1 "$rounds"); do
    for size in $([ $((i % 2)) -eq 1 ] && echo "$small $large" || echo "$large $small"); do
        for tool in $([ $((i % 2)) -eq 1 ] && echo ours curl || echo curl ours); do
            timed_listing "$tool" "$size"
            declare "${tool}_$([ "$size" = "$small" ] && echo small || echo large)_s=$elapsed"
        done
    done
    ratio="$(awk -v a="$ours_large_s" -v b="$ours_small_s" 'BEGIN { printf "%.2f", a / b }')"
    curl_ratio="$(awk -v a="$curl_large_s" -v b="$curl_small_s" 'BEGIN { printf "%.2f", a / b }')"
    ratios+=("$ratio") curl_ratios+=("$curl_ratio") ours_small+=("$ours_small_s") ours_large+=("$ours_large_s")
    printf '%-6s %10.3f %10.3f %8s %10.3f %10.3f %8s\n' "$i" "$ours_small_s" "$ours_large_s" "$ratio" "$curl_small_s" \
        "$curl_large_s" "$curl_ratio"
done
echo "median ShowRemoteFolder: $small entries $(bench_median "${ours_small[@]}") s, $large entries $(bench_median "${ours_large[@]}") s"
echo "median ratio $large/$small: ours $(bench_median "${ratios[@]}"), curl $(bench_median "${curl_ratios[@]}") (sizes $((large / small))x)"
