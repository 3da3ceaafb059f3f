#!/usr/bin/env bash
# Copies a tree of 2,000 small files in 100 folders to a vsftpd on 127.0.0.1, alternately with the local folder walk
# in transfer mode (WalkLocalTree through the client window's FTP control) and with lftp's `mirror -R`, and prints
# each one's files per second, the ratio ours/lftp and its median. It judges nothing: the figures are for the reader.
#
# Usage: bench/walk_vs_lftp.sh [PAIRS]        (5 pairs by default; run as root, from any folder)
# BENCH_WALK=/path/to/bench_walk overrides the program (default: build/bench/bench_walk). lftp is installed with
# apt-get when it is missing.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/bench/vsftpd_for_bench.sh"
walker="${BENCH_WALK:-$repo/build/bench/bench_walk}"
pairs="${1:-5}"
folders=100
files_per_folder=20
files=$((folders * files_per_folder))

[ -x "$walker" ] || bench_fail "$walker is missing: build the project first (cmake -S . -B build && cmake --build build)"
if ! command -v lftp >/dev/null; then
    [ "$(id -u)" -eq 0 ] || bench_fail "lftp is missing and only root may install it"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq lftp >/dev/null \
        || bench_fail "lftp could not be installed (Debian package lftp)"
fi
bench_require lftp
bench_start_vsftpd
echo "vsftpd on 127.0.0.1:$port; walker: $walker; $(lftp --version | head -1)"

# The tree: 10 folders of 9 folders each below "tree", 100 folders in all, 20 files of 1 to 4 KiB in each.
tree="$work/local/tree"
for d in $(seq -w 1 10); do
    for e in $(seq -w 0 9); do
        folder="$tree/d$d"
        [ "$e" = 0 ] || folder="$folder/e$e"
        mkdir -p "$folder"
        for f in $(seq -w 1 "$files_per_folder"); do
            head -c $((1024 + (10#$d * 37 + 10#$e * 11 + 10#$f * 53) % 3072)) /dev/urandom >"$folder/f$f.bin"
        done
    done
done
[ "$(find "$tree" -type f | wc -l)" -eq "$files" ] || bench_fail "the tree does not hold $files files"
[ "$(find "$tree" -mindepth 1 -type d | wc -l)" -eq "$folders" ] || bench_fail "the tree does not hold $folders folders"

# lftp reads the password from its environment, which no other user can see.
cat >"$work/lftp.rc" <<LFTP
set cmd:fail-exit yes
set ftp:ssl-allow no
set ftp:passive-mode yes
set net:max-retries 1
open -u $user --env-password ftp://127.0.0.1:$port
LFTP

# Sets elapsed (seconds) for one copy; fails when the server's copy differs from the tree.
timed_copy() {
    local tool="$1" start end
    rm -rf "$work/root/tree"
    sync
    start="$(bench_now_ns)"
    if [ "$tool" = ours ]; then
        "$walker" 127.0.0.1 "$port" "$user" "$work/password" "$tree" >"$work/tool.out" 2>&1 \
            || bench_fail "our walk failed: $(cat "$work/tool.out")"
    else
        LFTP_PASSWORD="$password" lftp -c "source $work/lftp.rc; mirror -R $tree /tree" >"$work/tool.out" 2>&1 \
            || bench_fail "lftp failed: $(cat "$work/tool.out")"
    fi
    end="$(bench_now_ns)"
    diff -r "$tree" "$work/root/tree" >/dev/null || bench_fail "$tool: the server's copy differs from the tree"
    elapsed="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", (e - s) / 1e9 }')"
}

echo
echo "== WalkLocalTree of $files files in $folders folders, $pairs pairs"
printf '%-6s %14s %14s %8s\n' pair "ours files/s" "lftp files/s" ratio
ratios=()
timed_copy lftp
for i in $(seq 1 "$pairs"); do
    for tool in $([ $((i % 2)) -eq 1 ] && echo ours lftp || echo lftp ours); do
        timed_copy "$tool"
        if [ "$tool" = ours ]; then ours_s="$elapsed"; else lftp_s="$elapsed"; fi
    done
    ratio="$(awk -v a="$lftp_s" -v b="$ours_s" 'BEGIN { printf "%.3f", a / b }')"
    ratios+=("$ratio")
    printf '%-6s %14.1f %14.1f %8s\n' "$i" "$(awk -v n="$files" -v s="$ours_s" 'BEGIN { print n / s }')" \
        "$(awk -v n="$files" -v s="$lftp_s" 'BEGIN { print n / s }')" "$ratio"
done
echo "median ratio ours/lftp (files per second): $(bench_median "${ratios[@]}")"
