#!/usr/bin/env bash
# Copies a tree of 20,000 small files in 1,000 folders between the disk and a vsftpd on 127.0.0.1, both ways:
# uploads alternately with the local folder walk in transfer mode (WalkLocalTree through the client window's FTP
# control) and with lftp's `mirror -R`, downloads alternately with the remote folder walk (WalkRemoteTree) and with
# lftp's `mirror`. For each way it prints each one's files per second, the ratio ours/lftp and its median. It judges
# nothing: the figures are for the reader.
#
# Usage: bench/walk_vs_lftp.sh [PAIRS [WAYS]]   (5 pairs by default; WAYS "upload download" by default, or one of
#                                               them; run as root, from any folder)
# BENCH_WALK=/path/to/bench_walk overrides the program (default: build/bench/bench_walk). lftp is installed with
# apt-get when it is missing.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/bench/vsftpd_for_bench.sh"
walker="${BENCH_WALK:-$repo/build/bench/bench_walk}"
pairs="${1:-5}"
ways="${2:-upload download}"
folders=1000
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

# The tree: 10 folders below "tree", 9 in each of them and 10 in each of those, 1,000 folders in all, three levels
# deep, with 20 files of 1 to 4 KiB in each folder.
tree="$work/local/tree"
/usr/bin/python3 - "$tree" "$files_per_folder" <<'PY'
import os, sys
tree, per_folder = sys.argv[1], int(sys.argv[2])
def fill(folder, seed):
    os.makedirs(folder)
    for f in range(1, per_folder + 1):
        with open(os.path.join(folder, "f%02d.bin" % f), "wb") as out:
            out.write(os.urandom(1024 + (seed * 37 + f * 53) % 3072))
for d in range(1, 11):
    top = os.path.join(tree, "d%02d" % d)
    fill(top, d)
    for e in range(1, 10):
        middle = os.path.join(top, "e%d" % e)
        fill(middle, d * 10 + e)
        for g in range(1, 11):
            fill(os.path.join(middle, "g%02d" % g), d * 100 + e * 10 + g)
PY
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

# Sets elapsed (seconds) for one copy the way $1 (upload, download) with the tool $2 (ours, lftp); fails when the
# copy differs from the tree.
timed_copy() {
    local way="$1" tool="$2" start end copy
    if [ "$way" = upload ]; then
        copy="$work/root/tree"
        rm -rf "$copy"
    else
        copy="$work/down/tree"
        rm -rf "$work/down"
        mkdir "$work/down"
    fi
    sync
    start="$(bench_now_ns)"
    case "$way $tool" in
    "upload ours")
        "$walker" upload 127.0.0.1 "$port" "$user" "$work/password" "$tree" >"$work/tool.out" 2>&1 ;;
    "upload lftp")
        LFTP_PASSWORD="$password" lftp -c "source $work/lftp.rc; mirror -R $tree /tree" >"$work/tool.out" 2>&1 ;;
    "download ours")
        "$walker" download 127.0.0.1 "$port" "$user" "$work/password" /tree "$work/down" >"$work/tool.out" 2>&1 ;;
    "download lftp")
        LFTP_PASSWORD="$password" lftp -c "source $work/lftp.rc; mirror /tree $copy" >"$work/tool.out" 2>&1 ;;
    esac || bench_fail "$tool's $way failed: $(cat "$work/tool.out")"
    end="$(bench_now_ns)"
    diff -r "$tree" "$copy" >/dev/null || bench_fail "$tool's $way: the copy differs from the tree"
    elapsed="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", (e - s) / 1e9 }')"
}

for way in $ways; do
    case "$way" in
    upload) walk=WalkLocalTree peer="mirror -R" ;;
    download)
        walk=WalkRemoteTree peer=mirror
        # The server's tree to fetch, put in place once.
        rm -rf "$work/root/tree"
        cp -a "$tree" "$work/root/tree"
        ;;
    *) bench_fail "unknown way $way: upload or download" ;;
    esac
    echo
    echo "== $way: $walk against lftp $peer, $files files in $folders folders, $pairs pairs"
    printf '%-6s %14s %14s %8s\n' pair "ours files/s" "lftp files/s" ratio
    ratios=()
    timed_copy "$way" lftp # a first run of each fills the caches alike
    timed_copy "$way" ours
    for i in $(seq 1 "$pairs"); do
        for tool in $([ $((i % 2)) -eq 1 ] && echo ours lftp || echo lftp ours); do
            timed_copy "$way" "$tool"
            if [ "$tool" = ours ]; then ours_s="$elapsed"; else lftp_s="$elapsed"; fi
        done
        ratio="$(awk -v a="$lftp_s" -v b="$ours_s" 'BEGIN { printf "%.3f", a / b }')"
        ratios+=("$ratio")
        printf '%-6s %14.1f %14.1f %8s\n' "$i" "$(awk -v n="$files" -v s="$ours_s" 'BEGIN { print n / s }')" \
            "$(awk -v n="$files" -v s="$lftp_s" 'BEGIN { print n / s }')" "$ratio"
    done
    echo "median ratio ours/lftp ($way, files per second): $(bench_median "${ratios[@]}")"
done
