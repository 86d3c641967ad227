#!/bin/sh
# Writes the traces kept here, four from each Linux target, with the trace
# writer of that target's build (tests/reformat/TraceFixtureWriter.cpp: the
# API exit of the default variant loaded into zksim, or the channel exit of
# the first channel variant loaded into the channel host), run under the
# target's emulator: api-<target>.txt of every structure,
# attrs-<target>.txt and attrs-<target>-unparsed.txt of the refused inquire
# and set calls, with and without the exit's parsed display, and
# chl-<target>.txt of channel flows from peers of both byte orders. The
# reformat test reads each of them on every target of its word width, so
# that a trace of the other byte order is read on each. Run it again when
# an exit's trace format changes; with kinds named (api, attrs, chl), only
# the traces of those kinds are written.
# Usage: write-traces.sh [kind...]   (after building the presets native,
# i686, ppc and s390x)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

kinds=${*:-"api attrs chl"}

# Runs the trace writer of $build under $emulator into a directory of its
# own and keeps its trace as the file named first, when its kind (the name
# up to the first '-') is one of those asked for; the other arguments go
# to the writer. The directory is the exit's data, of at most 32
# characters: it is numbered.
runs=0
write_trace() {
    kept=$1
    shift
    case " $kinds " in
    *" ${kept%%-*} "*) ;;
    *) return 0 ;;
    esac
    runs=$((runs + 1))
    mkdir "$work/$runs"
    # shellcheck disable=SC2086 # the emulator is a command with its arguments
    $emulator "$build/tests/reformat/jwrftracewriter" "$work/$runs" "$@"
    cp "$work/$runs"/jw_*_001.txt "$here/$kept"
    echo "$kept"
}

for target in native:x86_64 i686:i686 ppc:ppc s390x:s390x; do
    preset=${target%%:*}
    name=${target#*:}
    build="$top/build/$preset"
    # The emulator that the target's toolchain file names (none natively).
    toolchain="$top/cmake/toolchains/$preset.cmake"
    emulator=""
    if [ -f "$toolchain" ]; then
        emulator=$(sed -n 's/^set(CMAKE_CROSSCOMPILING_EMULATOR \(.*\))$/\1/p' "$toolchain")
    fi
    write_trace "api-$name.txt"
    write_trace "attrs-$name.txt" attributes yes
    write_trace "attrs-$name-unparsed.txt" attributes no
    write_trace "chl-$name.txt" channel
done
