#!/usr/bin/env bash
# configure-sanitize.sh <build-dir>: the clang tree that test.sh --sanitize
# and fuzz.sh share. Its libraries carry AddressSanitizer, UBSan and the
# fuzzers' coverage at once, so the tests and the fuzzers link the same
# objects and CI compiles the project twice, not three times.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
CC=clang CXX=clang++ cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCF_SANITIZE=ON -DCF_FUZZ=ON -DCF_BENCH=OFF >/dev/null
