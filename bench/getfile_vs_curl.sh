#!/usr/bin/env bash
# Downloads a 1 GiB file from a vsftpd on 127.0.0.1, alternately with the component's GetFile and with curl, and
# prints each throughput, the ratio ours/curl and its median, and our peak resident memory. It judges nothing:
# the figures are for the reader.
#
# GetFile returns only once its file is on the disk (the commit syncs it before it replaces the old file), while
# curl is done once its file is in the page cache. So each pair also times "curl+sync", curl followed by an
# fdatasync of its file, the same promise as ours; both ratios are printed.
#
# Usage: bench/getfile_vs_curl.sh [PAIRS]        (5 pairs by default; run as root, from any folder)
# BENCH_DOWNLOAD=/path/to/bench_download overrides the program (default: build/bench/bench_download).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/bench/vsftpd_for_bench.sh"
downloader="${BENCH_DOWNLOAD:-$repo/build/bench/bench_download}"
pairs="${1:-5}"
bytes=$((1024 * 1024 * 1024))

[ -x "$downloader" ] || bench_fail "$downloader is missing: build the project first (cmake -S . -B build && cmake --build build)"
bench_require curl /usr/bin/time
bench_start_vsftpd
echo "vsftpd on 127.0.0.1:$port; downloader: $downloader"

remote="$work/root/source.bin"
head -c "$bytes" /dev/urandom >"$remote"

# Sets elapsed (seconds) and peak_kb for one download; fails when the local copy differs from the server's file.
timed_download() {
    local tool="$1" target="$work/local/$1.bin" start end
    rm -f "$target"
    # Neither tool may find the disk still busy with the other one's file.
    sync
    start="$(bench_now_ns)"
    if [ "$tool" = ours ]; then
        /usr/bin/time -v -o "$work/time.txt" "$downloader" 127.0.0.1 "$port" "$user" "$work/password" source.bin \
            "$target" >"$work/tool.out" 2>&1 || bench_fail "our downloader failed: $(cat "$work/tool.out")"
    else
        /usr/bin/time -v -o "$work/time.txt" curl -sS -o "$target" --netrc-file "$work/netrc" \
            "ftp://127.0.0.1:$port/source.bin" >"$work/tool.out" 2>&1 || bench_fail "curl failed: $(cat "$work/tool.out")"
        curl_end="$(bench_now_ns)"
        sync --data "$target"
    fi
    end="$(bench_now_ns)"
    cmp -s "$remote" "$target" || bench_fail "$tool: the downloaded copy differs from the server's file"
    rm -f "$target"
    elapsed="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", (e - s) / 1e9 }')"
    [ "$tool" = ours ] || curl_only="$(awk -v s="$start" -v e="$curl_end" 'BEGIN { printf "%.6f", (e - s) / 1e9 }')"
    peak_kb="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")"
}

echo
echo "== GetFile of 1 GiB ($bytes bytes), $pairs pairs"
printf '%-6s %10s %10s %15s %8s %12s %12s\n' pair "ours MB/s" "curl MB/s" "curl+sync MB/s" ratio "ratio+sync" "our peak MB"
ratios=()
synced_ratios=()
# One download first that counts for nothing, so that neither tool pays alone for a cold page cache; and the pairs
# take turns at going first.
timed_download curl
for i in $(seq 1 "$pairs"); do
    for tool in $([ $((i % 2)) -eq 1 ] && echo ours curl || echo curl ours); do
        timed_download "$tool"
        if [ "$tool" = ours ]; then ours_s="$elapsed" ours_kb="$peak_kb"; else curl_s="$curl_only" synced_s="$elapsed"; fi
    done
    rate() { awk -v b="$bytes" -v s="$1" 'BEGIN { printf "%.1f", b / s / 1e6 }'; }
    ratio="$(awk -v a="$curl_s" -v b="$ours_s" 'BEGIN { printf "%.3f", a / b }')"
    synced_ratio="$(awk -v a="$synced_s" -v b="$ours_s" 'BEGIN { printf "%.3f", a / b }')"
    ratios+=("$ratio")
    synced_ratios+=("$synced_ratio")
    printf '%-6s %10s %10s %15s %8s %12s %12s\n' "$i" "$(rate "$ours_s")" "$(rate "$curl_s")" "$(rate "$synced_s")" \
        "$ratio" "$synced_ratio" "$(awk -v k="$ours_kb" 'BEGIN { printf "%.1f", k / 1024 }')"
done
echo "median ratio ours/curl (throughput): $(bench_median "${ratios[@]}")"
echo "median ratio ours/curl+sync (throughput): $(bench_median "${synced_ratios[@]}")"
