#!/bin/sh
# Builds and runs every test on every target: x86_64, x86_64 under
# AddressSanitizer and UndefinedBehaviorSanitizer, the channel exit's
# shared-area registry under ThreadSanitizer (tsan), its flow decoding, the
# message data display and the reformat utility's line loop fed random
# input by libFuzzer for a fixed time (fuzz), the cross targets (32-bit
# x86, 32-bit and 64-bit big-endian) under qemu-user, and the 64-bit
# Windows build of the API exit under wine (windows). Ends with one line
# per target; fails when any target fails.
# Usage: test.sh [target...]   (default: every target)
set -u

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top" || exit 1
targets=${*:-"native sanitize tsan fuzz i686 ppc s390x windows"}
jobs=$(nproc 2>/dev/null || echo 2)

"$top/scripts/setup-debian.sh" qemu-user g++-i686-linux-gnu g++-powerpc-linux-gnu g++-s390x-linux-gnu \
    clang-14 libclang-rt-14-dev g++-mingw-w64-x86-64 wine wine64 ||
    exit 1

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
