#!/usr/bin/env bash
# Uploads a 10 MB and a 1 GiB file to a vsftpd on 127.0.0.1, alternately with our uploader and with curl, and
# prints each throughput, the ratio ours/curl and our peak resident memory. It judges nothing: the figures
# are for the reader.
#
# Usage: bench/upload_vs_curl.sh [PAIRS]        (5 pairs by default; run as root, from any folder)
# BENCH_UPLOAD=/path/to/bench_upload overrides the program (default: build/bench/bench_upload).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
uploader="${BENCH_UPLOAD:-$repo/build/bench/bench_upload}"
pairs="${1:-5}"
user=vorlick

fail() {
    echo "upload_vs_curl: $*" >&2
    exit 1
}

[ -x "$uploader" ] || fail "$uploader is missing: build the project first (cmake -S . -B build && cmake --build build)"
[ "$(id -u)" -eq 0 ] || fail "must run as root: vsftpd's login switches users and reads its PAM service from /etc/pam.d"
[ -x /usr/sbin/vsftpd ] || fail "vsftpd is not installed (Debian package vsftpd)"
command -v curl >/dev/null || fail "curl is not installed (Debian package curl)"
[ -x /usr/bin/time ] || fail "/usr/bin/time is not installed (Debian package time)"
ls /lib/*/security/pam_pwdfile.so /usr/lib/*/security/pam_pwdfile.so >/dev/null 2>&1 \
    || fail "pam_pwdfile.so is not installed (Debian package libpam-pwdfile)"

work="$(mktemp -d /tmp/vorlick-bench-XXXXXX)"
token="$(basename "$work" | tr -dc 'a-zA-Z0-9' | tr 'A-Z' 'a-z')"
pam_service="vorlick-bench-$token"
server_pid=""

cleanup() {
    if [ -n "$server_pid" ]; then
        # Sessions end with their clients; the listener is all that is left.
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -f "/etc/pam.d/$pam_service"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$work/root" "$work/empty" "$work/local"
chmod 755 "$work/empty"

password="$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
if command -v openssl >/dev/null; then
    hash="$(printf '%s' "$password" | openssl passwd -6 -stdin)"
else
    hash="$(/usr/bin/python3 -W ignore -c 'import crypt, sys; print(crypt.crypt(sys.argv[1], crypt.mksalt(crypt.METHOD_SHA512)))' "$password")"
fi
(umask 077 && printf '%s:%s\n' "$user" "$hash" >"$work/passwd")
# Both uploaders read the password from a file, so that it never shows in a process list.
(umask 077 && printf '%s\n' "$password" >"$work/password")
(umask 077 && printf 'machine 127.0.0.1 login %s password %s\n' "$user" "$password" >"$work/netrc")
cat >"/etc/pam.d/$pam_service" <<EOF
# Vorlick upload benchmark; removed when the benchmark ends
auth required pam_pwdfile.so nodelay pwdfile=$work/passwd
account required pam_permit.so
session required pam_permit.so
EOF

cat >"$work/vsftpd.conf" <<EOF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
background=NO
anonymous_enable=NO
local_enable=YES
guest_enable=YES
guest_username=root
virtual_use_local_privs=YES
pam_service_name=$pam_service
local_root=$work/root
chroot_local_user=YES
allow_writeable_chroot=YES
write_enable=YES
pasv_enable=YES
pasv_address=127.0.0.1
pasv_addr_resolve=NO
port_enable=NO
connect_from_port_20=NO
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
secure_chroot_dir=$work/empty
xferlog_enable=NO
dirmessage_enable=NO
ftpd_banner=Vorlick bench server $token
EOF

greets() {
    local port="$1" line
    exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
    IFS= read -r -t 2 line <&3 || line=""
    exec 3>&-
    [[ "$line" == "220 Vorlick bench server $token"* ]]
}

# vsftpd cannot be asked for any free port, so pick one; if someone takes it first, vsftpd exits and we try
# another.
port=""
for _ in $(seq 1 20); do
    candidate=$((20000 + RANDOM % 10000))
    /usr/sbin/vsftpd "$work/vsftpd.conf" "-olisten_port=$candidate" </dev/null >"$work/vsftpd.out" 2>&1 &
    server_pid=$!
    for _ in $(seq 1 100); do
        kill -0 "$server_pid" 2>/dev/null || break
        if greets "$candidate" 2>/dev/null; then
            port="$candidate"
            break 2
        fi
        sleep 0.05
    done
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
done
[ -n "$port" ] || fail "vsftpd did not start: $(cat "$work/vsftpd.out")"
echo "vsftpd on 127.0.0.1:$port; uploader: $uploader"

now_ns() { date +%s%N; }

# Sets elapsed (seconds) and peak_kb for one upload; fails when the server's copy differs from the local file.
timed_upload() {
    local tool="$1" file="$2" remote="$3" start end
    rm -f "$work/root/$remote"
    start="$(now_ns)"
    if [ "$tool" = ours ]; then
        /usr/bin/time -v -o "$work/time.txt" "$uploader" 127.0.0.1 "$port" "$user" "$work/password" "$file" "$remote" \
            >"$work/tool.out" 2>&1 || fail "our uploader failed: $(cat "$work/tool.out")"
    else
        /usr/bin/time -v -o "$work/time.txt" curl -sS -T "$file" --netrc-file "$work/netrc" \
            "ftp://127.0.0.1:$port/$remote" >"$work/tool.out" 2>&1 || fail "curl failed: $(cat "$work/tool.out")"
    fi
    end="$(now_ns)"
    cmp -s "$file" "$work/root/$remote" || fail "$tool: the server's $remote differs from $file"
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
