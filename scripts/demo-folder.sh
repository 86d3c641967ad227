#!/bin/sh
# Makes the demo's work folder afresh with mktemp, as jwdemo.XXXXXX in
# TMPDIR (/tmp when TMPDIR is not set or empty), and prints its absolute
# path. The exits get the folder and its chl subfolder as their exit data,
# which holds 32 characters: when <folder>/chl would be longer, the folder
# is made in /tmp instead, and a line on standard error says so. A TMPDIR
# in which no folder can be made stops it with a message (status 1), and
# nothing is made.
# Usage: demo-folder.sh
set -eu

# The exit data's length, and the longest path the demo gives an exit
# beyond the folder itself.
limit=32
subfolder=/chl
fallback=/tmp

# The folder made in the directory given (its path on standard output),
# or a message that names the directory as the second argument does, and
# why (status 1).
make_in() {
    what=$2
    if [ ! -e "$1" ]; then
        echo "demo.sh: $what does not exist: no work folder can be made in it; set TMPDIR to a directory you can write, or unset it" >&2
        return 1
    fi
    if [ ! -d "$1" ]; then
        echo "demo.sh: $what is not a directory: no work folder can be made in it; set TMPDIR to a directory you can write, or unset it" >&2
        return 1
    fi
    # Absolute and without a trailing slash, so that the length is that
    # of the path the exits are given.
    if ! absolute=$(CDPATH='' cd -- "$1" 2>/dev/null && pwd); then
        echo "demo.sh: $what cannot be entered: no work folder can be made in it; set TMPDIR to a directory you can write, or unset it" >&2
        return 1
    fi
    absolute=${absolute%/}
    if ! mktemp -d "$absolute/jwdemo.XXXXXX" 2>/dev/null; then
        echo "demo.sh: no work folder can be made in $what; set TMPDIR to a directory you can write, or unset it" >&2
        return 1
    fi
}

base=${TMPDIR:-$fallback}
work=$(make_in "$base" "TMPDIR ($base)")
if [ $((${#work} + ${#subfolder})) -gt "$limit" ]; then
    rmdir -- "$work"
    longest=$((${#work} + ${#subfolder}))
    work=$(make_in "$fallback" "$fallback")
    echo "demo.sh: the work folder is made in $fallback: in TMPDIR ($base) its $subfolder subfolder would be $longest characters long, and the exit data holds $limit" >&2
fi
echo "$work"
