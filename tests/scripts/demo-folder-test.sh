#!/bin/sh
# The demo's work folder, as scripts/demo-folder.sh makes it: in TMPDIR
# while the folder's chl subfolder fits the 32 characters of the exit data
# (a TMPDIR of up to 14 characters), in /tmp with a notice for a longer
# one, in /tmp for an unset or empty TMPDIR, always under an absolute path;
# a TMPDIR in which no folder can be made stops it with a message, and
# nothing is made.
# Usage: demo-folder-test.sh path-of-demo-folder.sh
set -u
script=$1
failed=0

# Directories of the lengths wanted, inside a base of 12 characters.
base=$(mktemp -d /tmp/jXXXXXX) || exit 1
trap 'rm -rf "$base"' EXIT
# A directory whose path has the length given: the base, a slash and as
# many letters as are missing.
directory_of_length() {
    path="$base/"
    while [ ${#path} -lt "$1" ]; do
        path="${path}d"
    done
    mkdir -p "$path"
    echo "$path"
}
dir14=$(directory_of_length 14)
dir15=$(directory_of_length 15)
dir20=$(directory_of_length 20)
dir40=$(directory_of_length 40)
: >"$base/file"

fail() {
    echo "FAILED: $*" >&2
    failed=1
}

# check <case> <TMPDIR or "unset"> <status> <parent> <notice>: runs the
# script in /tmp; the status it must end with, the directory the folder must be
# made in (empty: none made) and a text its standard error must hold
# (empty: it must say nothing).
check() {
    name=$1
    if [ "$2" = unset ]; then
        folder=$(cd /tmp && env -u TMPDIR sh "$script" 2>"$base/stderr")
    else
        folder=$(cd /tmp && TMPDIR=$2 sh "$script" 2>"$base/stderr")
    fi
    status=$?
    said=$(cat "$base/stderr")
    [ "$status" -eq "$3" ] || fail "$name: status $status, $3 expected"
    if [ -n "$4" ]; then
        case $folder in
        "$4"/jwdemo.??????) [ -d "$folder" ] || fail "$name: $folder was not made" ;;
        *) fail "$name: folder \"$folder\", $4/jwdemo.XXXXXX expected" ;;
        esac
        [ $((${#folder} + 4)) -le 32 ] || fail "$name: $folder/chl is longer than 32 characters"
        [ -d "$folder" ] && rmdir "$folder"
    else
        [ -z "$folder" ] || fail "$name: printed \"$folder\", nothing expected"
    fi
    if [ -n "$5" ]; then
        case $said in
        *"$5"*) ;;
        *) fail "$name: said \"$said\", \"$5\" expected" ;;
        esac
    else
        [ -z "$said" ] || fail "$name: said \"$said\", nothing expected"
    fi
}

moved="the work folder is made in /tmp: in TMPDIR"
check "unset" unset 0 /tmp ""
check "empty" "" 0 /tmp ""
check "14 characters" "$dir14" 0 "$dir14" ""
check "14 characters and a slash" "$dir14/" 0 "$dir14" ""
check "15 characters" "$dir15" 0 /tmp "$moved ($dir15) its /chl subfolder would be 33 characters long, and the exit data holds 32"
check "20 characters" "$dir20" 0 /tmp "$moved ($dir20) its /chl subfolder would be 38 characters long"
check "40 characters" "$dir40" 0 /tmp "$moved ($dir40) its /chl subfolder would be 58 characters long"
check "relative to /tmp" "${dir14#/tmp/}" 0 "$dir14" ""
check "missing" "$base/missing" 1 "" "TMPDIR ($base/missing) does not exist"
check "a file" "$base/file" 1 "" "TMPDIR ($base/file) is not a directory"
# Nothing was made where no folder could be, and every folder made was
# the one printed.
[ ! -e "$base/missing" ] || fail "the missing TMPDIR was made"
left=$(find "$base" -name 'jwdemo.*')
[ -z "$left" ] || fail "folders left: $left"
[ "$failed" -eq 0 ] && echo "every TMPDIR gave the work folder expected"
exit $failed
