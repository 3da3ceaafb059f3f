#!/usr/bin/env bash
# Installs what Vorlick needs to build and test on Debian, then configures and builds it in ./build.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make qt6-base-dev qt6-multimedia-dev fonts-liberation python3 python3-pyftpdlib vsftpd libpam-pwdfile libcrypt-dev curl time locales tzdata)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
fi

# The local pane's date texts are tested under these locales; a fresh system has none of them generated.
for name in en_US de_DE es_ES ca_ES fr_FR ja_JP; do
    if ! locale -a 2>/dev/null | grep -qiE "^${name}\.utf-?8$"; then
        "${sudo_cmd[@]}" localedef -i "$name" -f UTF-8 "$name.UTF-8"
    fi
done

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
