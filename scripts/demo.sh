#!/bin/sh
# The main job in one run: builds the package (its output goes to a log
# file in the work folder), loads the API exit into the simulated queue
# manager zksim and runs the sample application (connect, open, put, get,
# inquire, set, close, put1, a unit of work committed and one backed out,
# a subscriber with a message consumer, a unit of work under a transaction
# manager, disconnect); loads the channel exit into the channel host zkchl
# and runs a client channel through its send and receive exits; then runs
# the reformat utility on both traces, jwsumapi on the API trace and
# jwsumchl on the channel trace. It shows the head of each trace, alert
# file, reformatted trace and report, and ends with the list of every file
# written. The work folder is kept; it is made in TMPDIR, or in /tmp when
# its path would not fit the exit data (see demo-folder.sh).
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/demo
# The work folder first: a TMPDIR that cannot be used stops the demo
# before anything is installed or built.
work=$("$top/scripts/demo-folder.sh")
# Any step that fails stops the demo, which then names the folder.
on_exit() {
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "demo.sh: stopped with status $status; what it wrote so far is in $work" >&2
    fi
}
trap on_exit EXIT
"$top/scripts/setup-debian.sh"
log=$work/build.log
echo "== building into $build (the build's output goes to $log)"
if ! { cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJW_BUILD_TESTS=OFF &&
    cmake --build "$build"; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "demo.sh: the build failed; its whole output is in $log" >&2
    exit 1
fi

# The first lines of a file, with the number of lines it has.
show_head() {
    echo
    echo "== ${1#"$work"/}: the first $2 of its $(wc -l <"$1") lines"
    sed -n "1,$2p" "$1"
}

# The first of the files named that exists (a pattern that matched nothing
# stands for itself); fails loudly when a step wrote none of them.
written() {
    for file in "$@"; do
        if [ -f "$file" ]; then
            echo "$file"
            return 0
        fi
    done
    echo "demo.sh: $* was not written" >&2
    exit 1
}

cat >"$work/qm.ini" <<INI
ApiExitLocal:
   Name=TraceExit
   Function=jwEntry
   Module=$build/exits/linked_mt/libjwapitrc.so
   Data=$work
INI
# Alerts also for info results, so that the get that finds no message
# writes one.
printf 'ShowXaCalls=yes\nShowParsedMsgContent=yes\nPutAlertFileInfo=yes\n' >"$work/jw.def"

echo
echo "== zksim runs the sample application with the API exit (qm.ini and jw.def in $work)"
"$build/tools/zksim/zksim" -f "$work/qm.ini" -m QM1 -a /opt/app/bin/sampleapp -n 6
api_trace=$(written "$work"/jw_QM1_*_001.txt)
show_head "$api_trace" 30
echo
echo "== the call summary at the end of ${api_trace#"$work"/}"
sed -n '/^|Call summary/,$p' "$api_trace"
for alerts in "$work"/alert*; do
    [ -f "$alerts" ] && show_head "$alerts" 10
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
chl_trace=$(written "$work"/chl/jw_*_001.txt)
show_head "$chl_trace" 30

# The reformat utility of this build's word width rewrites each trace with
# every dump rebuilt and shown field by field; the summary utilities, which
# start it themselves from their own directory, list the calls and flows.
reformat=$(written "$build"/bin/jwtrcfmt64 "$build"/bin/jwtrcfmt32)
for trace in "$api_trace" "$chl_trace"; do
    echo
    echo "== $(basename "$reformat") reformats ${trace#"$work"/}"
    "$reformat" "$trace"
    output=$(written "${trace%.txt}_reformat.txt")
    show_head "$output" 10
done
echo
echo "== the first ZKPUT record of ${api_trace#"$work"/}, reformatted: its first 60 lines"
# The record from its "-" line: the lines since the last "-" are held until
# the verb line shows whether they begin the record wanted.
awk '
    !found && /^-$/ { held = ""; count = 0 }
    !found { held = held $0 "\n"; count++ }
    !found && /^<ZKPUT$/ { found = 1; printf "%s", held; next }
    found && (count >= 60 || /^-$/) { exit }
    found { print; count++ }
' "${api_trace%.txt}_reformat.txt"

echo
echo "== jwsumapi summarises ${api_trace#"$work"/} through the reformat utility"
"$build/bin/jwsumapi" "$api_trace"
api_report=$(written "${api_trace%.txt}_sumutil.txt")
show_head "$api_report" 30
echo
echo "== its table per verb"
sed -n '/^|  API /,/^|-----/p' "$api_report"

echo
echo "== jwsumchl summarises ${chl_trace#"$work"/} through the reformat utility"
"$build/bin/jwsumchl" "$chl_trace"
chl_report=$(written "${chl_trace%.txt}_sumutil.txt")
show_head "$chl_report" 11
echo
echo "== its first flow lines"
grep -v -e '^|' -e '^-$' -e '^$' "$chl_report" | sed -n '1,20p'

echo
echo "== what the demo wrote, in $work (kept; remove it when done)"
for file in "$work"/* "$work"/chl/*; do
    [ -f "$file" ] || continue
    name=${file#"$work"/}
    case $name in
    build.log) what="the build's output" ;;
    qm.ini) what="the ApiExitLocal stanza that zksim read" ;;
    chl.ini) what="the ChannelExit stanza that zkchl read" ;;
    *jw.def) what="the parameter file of the exit" ;;
    alert*) what="the alerts of the API trace" ;;
    *_error_*) what="catalogue messages of the exit" ;;
    *_reformat.txt) what="the trace reformatted by $(basename "$reformat")" ;;
    chl/*_sumutil.txt) what="the report of jwsumchl" ;;
    *_sumutil.txt) what="the report of jwsumapi" ;;
    chl/jw_*) what="the channel trace" ;;
    jw_*) what="the API trace" ;;
    *) what="" ;;
    esac
    printf '   %-70s %s\n' "$name" "$what"
done
