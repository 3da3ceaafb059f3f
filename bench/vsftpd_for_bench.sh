# Sourced by the bench scripts: starts a vsftpd of its own on 127.0.0.1 for one benchmark run and takes it down
# again when the script exits.
#
# After `bench_start_vsftpd` these are set:
#   work        a fresh folder, removed at exit; the server's root is $work/root, "/" to its clients
#   port        the port it listens on
#   user        the one user ("vorlick")
#   password    that user's random password; $work/password holds it for our programs, $work/netrc for curl
#   token       a word of this run, in the server's greeting
# The calling script must run as root (vsftpd's login switches users and reads its PAM service from /etc/pam.d)
# and have `set -euo pipefail`. bench_fail, bench_now_ns and bench_median need neither the server nor root.

bench_fail() {
    echo "$(basename "$0" .sh): $*" >&2
    exit 1
}

bench_require() {
    [ "$(id -u)" -eq 0 ] || bench_fail "must run as root: vsftpd's login switches users and reads its PAM service from /etc/pam.d"
    [ -x /usr/sbin/vsftpd ] || bench_fail "vsftpd is not installed (Debian package vsftpd)"
    ls /lib/*/security/pam_pwdfile.so /usr/lib/*/security/pam_pwdfile.so >/dev/null 2>&1 \
        || bench_fail "pam_pwdfile.so is not installed (Debian package libpam-pwdfile)"
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || bench_fail "$tool is not installed"
    done
}

bench_cleanup() {
    if [ -n "${server_pid:-}" ]; then
        # Sessions end with their clients; the listener is all that is left.
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    [ -n "${pam_service:-}" ] && rm -f "/etc/pam.d/$pam_service"
    [ -n "${work:-}" ] && rm -rf "$work"
    return 0
}

bench_now_ns() { date +%s%N; }

bench_start_vsftpd() {
    work="$(mktemp -d /tmp/vorlick-bench-XXXXXX)"
    token="$(basename "$work" | tr -dc 'a-zA-Z0-9' | tr 'A-Z' 'a-z')"
    pam_service="vorlick-bench-$token"
    server_pid=""
    user=vorlick
    trap bench_cleanup EXIT
    trap 'exit 130' INT TERM

    mkdir -p "$work/root" "$work/empty" "$work/local"
    chmod 755 "$work/empty"

    password="$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
    local hash
    if command -v openssl >/dev/null; then
        hash="$(printf '%s' "$password" | openssl passwd -6 -stdin)"
    else
        hash="$(/usr/bin/python3 -W ignore -c 'import crypt, sys; print(crypt.crypt(sys.argv[1], crypt.mksalt(crypt.METHOD_SHA512)))' "$password")"
    fi
    (umask 077 && printf '%s:%s\n' "$user" "$hash" >"$work/passwd")
    # Every client reads the password from a file, so that it never shows in a process list.
    (umask 077 && printf '%s\n' "$password" >"$work/password")
    (umask 077 && printf 'machine 127.0.0.1 login %s password %s\n' "$user" "$password" >"$work/netrc")
    cat >"/etc/pam.d/$pam_service" <<PAM
# Vorlick benchmark; removed when the benchmark ends
auth required pam_pwdfile.so nodelay pwdfile=$work/passwd
account required pam_permit.so
session required pam_permit.so
PAM

    cat >"$work/vsftpd.conf" <<CONF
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
CONF

    # vsftpd cannot be asked for any free port, so pick one; if someone takes it first, vsftpd exits and we try
    # another.
    port=""
    local candidate
    for _ in $(seq 1 20); do
        candidate=$((20000 + RANDOM % 10000))
        /usr/sbin/vsftpd "$work/vsftpd.conf" "-olisten_port=$candidate" </dev/null >"$work/vsftpd.out" 2>&1 &
        server_pid=$!
        for _ in $(seq 1 100); do
            kill -0 "$server_pid" 2>/dev/null || break
            if bench_greets "$candidate" 2>/dev/null; then
                port="$candidate"
                return 0
            fi
            sleep 0.05
        done
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
        server_pid=""
    done
    bench_fail "vsftpd did not start: $(cat "$work/vsftpd.out")"
}

bench_greets() {
    local port="$1" line
    exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
    IFS= read -r -t 2 line <&3 || line=""
    exec 3>&-
    [[ "$line" == "220 Vorlick bench server $token"* ]]
}

# The median of the numbers given as arguments.
bench_median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.6f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
