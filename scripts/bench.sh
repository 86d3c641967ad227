#!/bin/sh
# Builds the native target and prints what the API exit adds to a call:
# the median cost per call pair (before + after function) in each mode,
# and for the full-trace modes the trace bytes per call and the throughput
# beside a plain write loop of the same bytes; how fast the reformat
# utility reads those full traces back; what a connect costs beside full
# trace files; then what the API trace summary takes with very many
# queues.
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup-debian.sh"
cmake --preset native >/dev/null
cmake --build --preset native --target jwbench jwapitrc_linked_mt jwtrcfmt64
./build/native/bench/jwbench build/native/exits/linked_mt/libjwapitrc.so --reformat build/native/bin/jwtrcfmt64
# A connect beside 1,000 full trace files of its own name, and of another
# process's.
cmake --build --preset native --target jwnamingbench
./build/native/bench/jwnamingbench build/native/exits/linked_mt/libjwapitrc.so
# The API trace summary with 100,000 queues and 1,000,000 calls.
cmake --build --preset native --target jwsumbench
./build/native/bench/jwsumbench
