#!/bin/sh
# Every exit library of a build carries no search path (RUNPATH or RPATH)
# into the build or the source tree: a copy deployed elsewhere must take
# the queue manager's libraries that the queue manager has, never look for
# them in a directory of the build (which may be writable by others).
# Usage: exit-search-path.sh build-directory source-directory count
# (count: the exit libraries the build makes, all of which must be there).
set -u
build=$1
source=$2
expected=$3
found=0
failed=0
for library in "$build"/exits/*/*.so; do
    [ -f "$library" ] || continue
    found=$((found + 1))
    paths=$(readelf -d "$library" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p' | tr ':' '\n')
    for path in $paths; do
        case "$path/" in
        "$build"/* | "$source"/*)
            echo "$library: search path $path in the build" >&2
            failed=1
            ;;
        esac
    done
done
if [ "$found" -ne "$expected" ]; then
    echo "$found exit libraries under $build/exits, $expected expected" >&2
    failed=1
fi
[ "$failed" -eq 0 ] && echo "$found exit libraries, none with a search path into the build"
exit $failed
