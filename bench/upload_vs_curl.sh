#!/usr/bin/env bash
# Uploads a 10 MB and a 1 GiB file to a vsftpd on 127.0.0.1, alternately with our uploader and with curl, and
# prints each throughput, the ratio ours/curl and our peak resident memory. It judges nothing: the figures
# are for the reader.
#
# Usage: bench/upload_vs_curl.sh [PAIRS]        (5 pairs by default; run as root, from any folder)
# BENCH_UPLOAD=/path/to/bench_upload overrides the program (default: build/bench/bench_upload).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/bench/vsftpd_for_bench.sh"
uploader="${BENCH_UPLOAD:-$repo/build/bench/bench_upload}"
pairs="${1:-5}"

[ -x "$uploader" ] || bench_fail "$uploader is missing: build the project first (cmake -S . -B build && cmake --build build)"
bench_require curl /usr/bin/time
bench_start_vsftpd
echo "vsftpd on 127.0.0.1:$port; uploader: $uploader"

# Sets elapsed (seconds) and peak_kb for one upload; fails when the server's copy differs from the local file.
timed_upload() {
    local tool="$1" file="$2" remote="$3" start end
    rm -f "$work/root/$remote"
    start="$(bench_now_ns)"
    if [ "$tool" = ours ]; then
        /usr/bin/time -v -o "$work/time.txt" "$uploader" 127.0.0.1 "$port" "$user" "$work/password" "$file" "$remote" \
            >"$work/tool.out" 2>&1 || bench_fail "our uploader failed: $(cat "$work/tool.out")"
    else
        /usr/bin/time -v -o "$work/time.txt" curl -sS -T "$file" --netrc-file "$work/netrc" \
            "ftp://127.0.0.1:$port/$remote" >"$work/tool.out" 2>&1 || bench_fail "curl failed: $(cat "$work/tool.out")"
    fi
    end="$(bench_now_ns)"
    cmp -s "$file" "$work/root/$remote" || bench_fail "$tool: the server's $remote differs from $file"
    rm -f "$work/root/$remote"
    elapsed="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", (e - s) / 1e9 }')"
    peak_kb="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")"
}

run_size() {
    local label="$1" bytes="$2" file="$work/local/$1.bin"
    head -c "$bytes" /dev/urandom >"$file"
    echo
    echo "== $label ($bytes bytes), $pairs pairs"
    printf '%-6s %12s %12s %8s %14s\n' pair "ours MB/s" "curl MB/s" ratio "our peak MB"
    local sum_ours=0 sum_curl=0 peak_max=0 i ours curl ours_s ours_kb curl_s
    # One upload first that counts for nothing, so that neither tool pays alone for a cold page cache; and
    # the pairs take turns at going first.
    timed_upload curl "$file" "warm-up-$label.bin"
    for i in $(seq 1 "$pairs"); do
        if [ $((i % 2)) -eq 1 ]; then
            timed_upload ours "$file" "ours-$label.bin"
            ours_s="$elapsed" ours_kb="$peak_kb"
            timed_upload curl "$file" "curl-$label.bin"
            curl_s="$elapsed"
        else
            timed_upload curl "$file" "curl-$label.bin"
            curl_s="$elapsed"
            timed_upload ours "$file" "ours-$label.bin"
            ours_s="$elapsed" ours_kb="$peak_kb"
        fi
        ours="$(awk -v b="$bytes" -v s="$ours_s" 'BEGIN { printf "%.1f", b / s / 1e6 }')"
        curl="$(awk -v b="$bytes" -v s="$curl_s" 'BEGIN { printf "%.1f", b / s / 1e6 }')"
        printf '%-6s %12s %12s %8s %14s\n' "$i" "$ours" "$curl" \
            "$(awk -v a="$ours" -v b="$curl" 'BEGIN { printf "%.3f", a / b }')" \
            "$(awk -v k="$ours_kb" 'BEGIN { printf "%.1f", k / 1024 }')"
        sum_ours="$(awk -v a="$sum_ours" -v b="$ours" 'BEGIN { print a + b }')"
        sum_curl="$(awk -v a="$sum_curl" -v b="$curl" 'BEGIN { print a + b }')"
        peak_max="$(awk -v a="$peak_max" -v b="$ours_kb" 'BEGIN { print (b > a ? b : a) }')"
    done
    printf '%-6s %12s %12s %8s %14s\n' mean \
        "$(awk -v s="$sum_ours" -v n="$pairs" 'BEGIN { printf "%.1f", s / n }')" \
        "$(awk -v s="$sum_curl" -v n="$pairs" 'BEGIN { printf "%.1f", s / n }')" \
        "$(awk -v a="$sum_ours" -v b="$sum_curl" 'BEGIN { printf "%.3f", a / b }')" \
        "$(awk -v k="$peak_max" 'BEGIN { printf "%.1f (max)", k / 1024 }')"
    rm -f "$file"
}

run_size 10MB $((10 * 1000 * 1000))
run_size 1GiB $((1024 * 1024 * 1024))
