#!/usr/bin/env bash
# Lists a folder of 20,000 entries on a vsftpd on 127.0.0.1, alternately with ShowRemoteFolder (the listing parsed
# into the hidden lists and shown in the remote pane) and with curl fetching the same LIST, and prints each time,
# the ratio ours/curl and its median. It judges nothing: the figures are for the reader.
#
# curl can only be timed for its whole run: start, connect, login, LIST and exit, most of which is the listing. Our
# program is timed for its session (connect, login, ShowRemoteFolder, disconnect), the ratio that is printed, and
# for its whole run as well, whose start-up (loading the widget libraries, making the window) no listing pays
# for twice; the time of ShowRemoteFolder alone is shown beside them.
#
# Usage: bench/listing_vs_curl.sh [PAIRS]        (5 pairs by default; run as root, from any folder)
# BENCH_LISTING=/path/to/bench_listing overrides the program (default: build/bench/bench_listing).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/bench/vsftpd_for_bench.sh"
lister="${BENCH_LISTING:-$repo/build/bench/bench_listing}"
pairs="${1:-5}"
folders=200
files=19800

[ -x "$lister" ] || bench_fail "$lister is missing: build the project first (cmake -S . -B build && cmake --build build)"
bench_require curl
bench_start_vsftpd
echo "vsftpd on 127.0.0.1:$port; lister: $lister"

mkdir -p "$work/root/big"
(cd "$work/root/big" && seq -f 'folder %05g' 1 "$folders" | xargs -d '\n' mkdir &&
    seq -f 'file number %05g.txt' 1 "$files" | xargs -d '\n' touch)
entries=$((folders + files))

# Sets elapsed (seconds) for one listing; fails when the tool did not get every entry.
timed_listing() {
    local tool="$1" start end got
    start="$(bench_now_ns)"
    if [ "$tool" = ours ]; then
        QT_QPA_PLATFORM=offscreen "$lister" 127.0.0.1 "$port" "$user" "$work/password" /big >"$work/tool.out" 2>&1 ||
            bench_fail "our lister failed: $(cat "$work/tool.out")"
        end="$(bench_now_ns)"
        got="$(sed -n 's/.*entries=\([0-9]*\).*/\1/p' "$work/tool.out")"
        session_s="$(sed -n 's/.*session=\([0-9.]*\).*/\1/p' "$work/tool.out")"
        routine_s="$(sed -n 's/.*listing=\([0-9.]*\).*/\1/p' "$work/tool.out")"
    else
        curl -sS --netrc-file "$work/netrc" "ftp://127.0.0.1:$port/big/" >"$work/tool.out" 2>"$work/tool.err" ||
            bench_fail "curl failed: $(cat "$work/tool.err")"
        end="$(bench_now_ns)"
        got="$(wc -l <"$work/tool.out")"
    fi
    [ "$got" -eq "$entries" ] || bench_fail "$tool listed $got entries of $entries"
    elapsed="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", (e - s) / 1e9 }')"
}

echo
echo "== ShowRemoteFolder of $entries entries, $pairs pairs"
printf '%-6s %10s %10s %12s %10s %8s %10s\n' pair "session s" "listing s" "whole run s" "curl s" ratio "whole ratio"
ratios=()
whole_ratios=()
# One listing first that counts for nothing, so that neither tool pays alone for a cold cache; the pairs take turns
# at going first.
timed_listing curl
for i in $(seq 1 "$pairs"); do
    for tool in $([ $((i % 2)) -eq 1 ] && echo ours curl || echo curl ours); do
        timed_listing "$tool"
        if [ "$tool" = ours ]; then
            ours_s="$elapsed" ours_session_s="$session_s" ours_routine_s="$routine_s"
        else
            curl_s="$elapsed"
        fi
    done
    ratio="$(awk -v a="$ours_session_s" -v b="$curl_s" 'BEGIN { printf "%.3f", a / b }')"
    whole_ratio="$(awk -v a="$ours_s" -v b="$curl_s" 'BEGIN { printf "%.3f", a / b }')"
    ratios+=("$ratio")
    whole_ratios+=("$whole_ratio")
    printf '%-6s %10.3f %10.3f %12.3f %10.3f %8s %10s\n' "$i" "$ours_session_s" "$ours_routine_s" "$ours_s" "$curl_s" \
        "$ratio" "$whole_ratio"
done
echo "median ratio ours/curl (time, our session): $(bench_median "${ratios[@]}")"
echo "median ratio ours/curl (time, our whole run): $(bench_median "${whole_ratios[@]}")"
