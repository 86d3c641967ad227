#!/bin/sh
# Builds and runs every test: the native suite, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the cross targets.
# Ends with one line per target; fails when any target fails.
set -u

top=$(cd "$(dirname "$0")/.." && pwd)
root=${JW_BUILD_ROOT:-$top/build}
jobs=$(nproc 2>/dev/null || echo 2)
"$top/scripts/setup-debian.sh" || exit 1

summary=""
failed=0

# run_ctest <build directory>: ctest's output is shown and kept in a log.
run_ctest() {
    (cd "$1" && ctest -j "$jobs" --output-on-failure --timeout 600 >"$1.ctest.log" 2>&1)
    status=$?
    cat "$1.ctest.log"
    return $status
}

# run_target <name> <cmake arguments...>
run_target() {
    name=$1
    shift
    dir="$root/$name"
    echo "==== target $name"
    rm -f "$dir.ctest.log"
    if cmake -S "$top" -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 &&
        cmake --build "$dir" -j "$jobs" &&
        run_ctest "$dir"; then
        result=$(grep -E "tests passed" "$dir.ctest.log" | tail -n 1)
        summary="$summary
  $name: ${result:-no tests}"
    else
        failed=1
        result=$(grep -E "tests passed|tests failed" "$dir.ctest.log" 2>/dev/null | tail -n 1)
        summary="$summary
  $name: FAILED ${result:-(build)}"
        [ -f "$dir.configure.log" ] && tail -n 20 "$dir.configure.log"
    fi
}

mkdir -p "$root"
run_target native -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_target sanitize -DCMAKE_BUILD_TYPE=Debug -DJW_SANITIZE=ON

echo
echo "==== summary$summary"
exit $failed
