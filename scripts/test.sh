#!/bin/sh
# Builds and runs every test on every target: x86_64, x86_64 under
# AddressSanitizer and UndefinedBehaviorSanitizer, the channel exit's
# shared-area registry under ThreadSanitizer (tsan), its flow decoding, the
# message data display and the reformat utility's line loop fed random
# input by libFuzzer for a fixed time (fuzz), the cross targets (32-bit
# x86, 32-bit and 64-bit big-endian) under qemu-user, and the 64-bit
# Windows build of the API exit under wine (windows), after installing
# the Debian packages that the targets of the run need and that are
# missing (see setup-debian.sh). Ends with one line per target; fails when
# any target fails. With --packages, wherever it stands among the
# arguments, it prints those packages, one a line, and installs, builds
# and runs nothing. An argument that is no target ends the run with status
# 2 before anything is installed or built.
# Usage: test.sh [--packages] [target...]   (default: every target)
set -u

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top" || exit 1
all="native sanitize tsan fuzz i686 ppc s390x windows"
list=""
targets=""
for argument in "$@"; do
    case " $all --packages " in
    *" $argument "*) ;;
    *)
        echo "test.sh: unknown target: $argument" >&2
        echo "Usage: test.sh [--packages] [target...]   targets: $all" >&2
        exit 2
        ;;
    esac
    if [ "$argument" = --packages ]; then
        list=--list
    else
        targets="$targets $argument"
    fi
done
targets=${targets:-$all}
jobs=$(nproc 2>/dev/null || echo 2)

# The packages a target needs beyond the native toolchain, which
# setup-debian.sh adds for every target: native, sanitize and tsan need no
# more (the compiler's sanitizer libraries come with it).
target_packages() {
    case $1 in
    fuzz) echo clang-14 libclang-rt-14-dev ;;
    i686) echo g++-i686-linux-gnu qemu-user ;;
    ppc) echo g++-powerpc-linux-gnu qemu-user ;;
    s390x) echo g++-s390x-linux-gnu qemu-user ;;
    windows) echo g++-mingw-w64-x86-64 wine wine64 ;;
    esac
}

packages=""
for target in $targets; do
    packages="$packages $(target_packages "$target")"
done
# shellcheck disable=SC2086
"$top/scripts/setup-debian.sh" $list $packages || exit 1
[ -n "$list" ] && exit 0

summary=""
failed=0
mkdir -p build
# One run at a time per tree: runs share the build directories.
if [ -z "${JW_TEST_LOCKED:-}" ] && command -v flock >/dev/null 2>&1; then
    JW_TEST_LOCKED=1 exec flock build/.test.lock "$0" "$@"
fi

for target in $targets; do
    echo "==== target $target"
    log="build/$target.ctest.log"
    rm -f "$log"
    start=$(date +%s)
    if cmake --preset "$target" >"build/$target.configure.log" 2>&1 &&
        cmake --build --preset "$target" -j "$jobs" &&
        ctest --preset "$target" -j "$jobs" --timeout 900 >"$log" 2>&1; then
        status=ok
    else
        status=FAILED
        failed=1
        tail -n 20 "build/$target.configure.log"
    fi
    [ -f "$log" ] && cat "$log"
    result=$(grep -E "tests passed" "$log" 2>/dev/null | tail -n 1)
    seconds=$(($(date +%s) - start))
    summary="$summary
  $target: $status, ${result:-no test run} (${seconds}s)"
done

echo
echo "==== summary$summary"
exit $failed
