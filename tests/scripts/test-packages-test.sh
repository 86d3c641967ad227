#!/bin/sh
# The Debian packages of each target of scripts/test.sh: what --packages
# prints, and what a run asks apt-get to install on a machine that has
# none of them. The two scripts run as copies in a directory of their own,
# with stand-ins first on PATH: dpkg-query (nothing is installed), apt-get
# and sudo (they note their arguments), cmake and ctest (they build and
# test nothing), so that nothing of this machine is installed or built.
# Usage: test-packages-test.sh path-of-the-scripts-directory
set -u
scripts=$1
failed=0

work=$(mktemp -d /tmp/jwpkgXXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/scripts" "$work/bin"
cp "$scripts/test.sh" "$scripts/setup-debian.sh" "$work/scripts/" || exit 1
chmod +x "$work/scripts/setup-debian.sh" || exit 1
# stand_in <name> <body>: a program of that name that notes its call in
# calls.log, then runs the body.
stand_in() {
    printf '#!/bin/sh\necho "%s $*" >>"%s/calls.log"\n%s\n' "$1" "$work" "$2" >"$work/bin/$1"
    chmod +x "$work/bin/$1"
}
stand_in dpkg-query "exit 1"
stand_in apt-get "exit 0"
stand_in sudo 'exec "$@"'
stand_in cmake "exit 0"
stand_in ctest 'echo "100% tests passed, 0 tests failed out of 1"'

fail() {
    echo "FAILED: $*" >&2
    failed=1
}

# run <argument...>: the copy of test.sh with the stand-ins, its output in
# run.out; its status.
run() {
    (cd /tmp && PATH="$work/bin:$PATH" JW_TEST_LOCKED=1 sh "$work/scripts/test.sh" "$@") >"$work/run.out" 2>&1
}

# check <case> <targets> <packages>: --packages prints the packages, one a
# line, and calls nothing; a run asks apt-get to install them, in that
# order, and nothing else.
check() {
    name=$1
    expected=$3
    # shellcheck disable=SC2086
    set -- $2
    rm -f "$work/calls.log"
    run --packages "$@" || fail "$name: --packages ended with status $?: $(cat "$work/run.out")"
    listed=$(tr '\n' ' ' <"$work/run.out")
    [ "$listed" = "$expected " ] || fail "$name: --packages printed \"$listed\", \"$expected \" expected"
    [ ! -e "$work/calls.log" ] || fail "$name: --packages called $(cat "$work/calls.log")"
    run "$@" || fail "$name: the run ended with status $?: $(cat "$work/run.out")"
    installed=$(grep '^apt-get install' "$work/calls.log" 2>/dev/null)
    [ "$installed" = "apt-get install -y -qq --no-install-recommends $expected" ] ||
        fail "$name: the run installed \"$installed\", \"$expected\" expected"
}

base="cmake ninja-build g++ googletest"
check "native" native "$base"
check "sanitize" sanitize "$base"
check "tsan" tsan "$base"
check "fuzz" fuzz "$base clang-14 libclang-rt-14-dev"
check "i686" i686 "$base g++-i686-linux-gnu qemu-user"
check "ppc" ppc "$base g++-powerpc-linux-gnu qemu-user"
check "s390x" s390x "$base g++-s390x-linux-gnu qemu-user"
check "windows" windows "$base g++-mingw-w64-x86-64 wine wine64"
check "two targets that share qemu-user" "s390x native i686" "$base g++-s390x-linux-gnu qemu-user g++-i686-linux-gnu"
check "every target, as .ci/run runs it" "" "$base clang-14 libclang-rt-14-dev g++-i686-linux-gnu qemu-user \
g++-powerpc-linux-gnu g++-s390x-linux-gnu g++-mingw-w64-x86-64 wine wine64"
# --packages is taken wherever it stands.
rm -f "$work/calls.log"
run native --packages || fail "native --packages: ended with status $?: $(cat "$work/run.out")"
listed=$(tr '\n' ' ' <"$work/run.out")
[ "$listed" = "$base " ] || fail "native --packages: printed \"$listed\", \"$base \" expected"
[ ! -e "$work/calls.log" ] || fail "native --packages: called $(cat "$work/calls.log")"

# refused <argument...>: an argument that is no target ends the run with
# status 2, wherever it stands, before anything is installed or built.
refused() {
    rm -f "$work/calls.log"
    run "$@"
    status=$?
    [ "$status" -eq 2 ] || fail "$*: ended with status $status, 2 expected: $(cat "$work/run.out")"
    grep -q "unknown target" "$work/run.out" || fail "$*: no message: $(cat "$work/run.out")"
    [ ! -e "$work/calls.log" ] || fail "$*: called $(cat "$work/calls.log")"
}
refused bogus
refused native bogus
refused bogus native
refused --packages bogus
refused bogus --packages
refused native --packages bogus
refused ""

[ "$failed" -eq 0 ] && echo "every target's packages as expected"
exit $failed
