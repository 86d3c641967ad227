#!/bin/sh
# The main job: builds the package, loads the API exit into the simulated
# queue manager zksim, runs the sample application (connect, open, put,
# get, inquire, set, close, put1, a unit of work committed and one backed
# out, a subscriber with a message consumer, a unit of work under a
# transaction manager, disconnect) and shows the trace file that the exit
# wrote; then loads the channel exit into the channel host zkchl, runs a
# client channel through its send and receive exits and shows the channel
# trace.
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/demo
"$top/scripts/setup-debian.sh"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"

work=$(mktemp -d /tmp/jwdemo.XXXXXX)
cat >"$work/qm.ini" <<INI
ApiExitLocal:
   Name=TraceExit
   Function=jwEntry
   Module=$build/exits/linked_mt/libjwapitrc.so
   Data=$work
INI
printf 'ShowXaCalls=yes\nShowParsedMsgContent=yes\n' >"$work/jw.def"

echo "== zksim runs the sample application with the API exit (qm.ini in $work)"
"$build/tools/zksim/zksim" -f "$work/qm.ini" -m QM1 -a /opt/app/bin/sampleapp -n 6
for file in "$work"/jw_*; do
    echo
    echo "== trace file $(basename "$file")"
    cat "$file"
done

mkdir -p "$work/chl"
cat >"$work/chl.ini" <<INI
ChannelExit:
   Name=ChannelTrace
   Function=jwEntry
   Module=$build/exits/chl_nolibs_mt/libjwchltrc.so
   Data=$work/chl
INI
: >"$work/chl/jw.def"

echo
echo "== zkchl runs a client channel through the channel exit's send and receive exits (chl.ini in $work)"
"$build/tools/zksim/zkchl" -f "$work/chl.ini" -s client -n 2
for file in "$work"/chl/jw_*; do
    echo
    echo "== channel trace file $(basename "$file")"
    cat "$file"
done

# The reformat utility of this build's word width rewrites the API trace
# with every dump rebuilt and shown field by field; the summary utility
# jwsumapi runs it the same way and lists the calls.
reformat=$(ls "$build"/bin/jwtrcfmt64 "$build"/bin/jwtrcfmt32 2>/dev/null | head -n 1)
for file in "$work"/jw_QM1_*.txt; do
    case $file in *_reformat.txt | *_sumutil.txt) continue ;; esac
    echo
    echo "== $(basename "$reformat") reformats $(basename "$file")"
    "$reformat" "$file"
    output=${file%.txt}_reformat.txt
    echo
    echo "== the head of $(basename "$output") and its first ZKPUT record"
    sed -n '1,10p' "$output"
    sed -n '/^<ZKPUT$/,/^-$/p' "$output" | sed -n '1,60p'
    echo
    echo "== jwsumapi summarises $(basename "$file") through the reformat utility"
    "$build/bin/jwsumapi" "$file" -o "$work/api_sumutil.txt"
    sed -n '1,40p' "$work/api_sumutil.txt"
done
