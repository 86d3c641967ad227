#!/bin/sh
# Installs, with apt-get, the Debian packages that the build and the tests
# need and that are missing. Usage: setup-debian.sh [package...]
# (without arguments: the native toolchain only).
set -eu

packages="cmake ninja-build g++ googletest $*"
missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
run_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "setup-debian.sh: root is needed to install:$missing" >&2
        exit 1
    fi
}
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
