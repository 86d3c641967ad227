#!/bin/sh
# Installs, with apt-get, the Debian packages that the build and the tests
# need and that are missing: the native toolchain and the packages named.
# With --list it prints them instead, one a line, and installs nothing.
# Usage: setup-debian.sh [--list] [package...]
set -eu

list=no
if [ "${1:-}" = --list ]; then
    list=yes
    shift
fi
# Each package once, in the order first named.
packages=""
for package in cmake ninja-build g++ googletest "$@"; do
    case " $packages " in
    *" $package "*) ;;
    *) packages="$packages $package" ;;
    esac
done
if [ "$list" = yes ]; then
    for package in $packages; do
        echo "$package"
    done
    exit 0
fi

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
