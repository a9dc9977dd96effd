#!/usr/bin/env bash
# A short, repeatable fuzzing run of the decimal number reader, then of the
# spreadsheet reader.
#
#   fuzz/run-short.sh BUILD_DIR
#
# BUILD_DIR is a build folder configured with clang++ and -DRAVLEN_FUZZ=ON; if
# it holds no build yet, it is configured here. Only the targets decimal_fuzz
# and sheet_fuzz are built. Each one's checked-in corpus is copied to a scratch
# folder, where the fuzzer keeps what it finds; nothing is written into the
# source tree. Exits non-zero when the readers disagree on some text, the
# spreadsheet reader breaks a promise, or a sanitizer stops the run.
#
# Environment: RAVLEN_FUZZ_RUNS (texts to try on the number reader),
# RAVLEN_SHEET_FUZZ_RUNS (files to try on the spreadsheet reader), RAVLEN_FUZZ_JOBS (build jobs),
# RAVLEN_FUZZ_SOURCE_DIR (the top-level source folder, default: this one's parent).
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SOURCE="${RAVLEN_FUZZ_SOURCE_DIR:-$(cd "$HERE/.." && pwd)}"
RUNS="${RAVLEN_FUZZ_RUNS:-1000000}"
SHEET_RUNS="${RAVLEN_SHEET_FUZZ_RUNS:-300000}"
JOBS="${RAVLEN_FUZZ_JOBS:-2}"
if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
mkdir -p "$1"
BUILD="$(cd "$1" && pwd)"

if [ -f "$BUILD/CMakeCache.txt" ]; then
    if ! grep -q '^RAVLEN_FUZZ:BOOL=ON$' "$BUILD/CMakeCache.txt"; then
        echo "$BUILD is not configured with -DRAVLEN_FUZZ=ON (and clang++); use another build folder." >&2
        exit 2
    fi
else
    CXX_COMPILER=""
    for candidate in clang++ clang++-14; do
        if command -v "$candidate" >/dev/null; then
            CXX_COMPILER="$(command -v "$candidate")"
            break
        fi
    done
    if [ -z "$CXX_COMPILER" ]; then
        echo "clang++ is missing (Debian 12: apt-get install clang libclang-rt-14-dev)." >&2
        exit 2
    fi
    cmake -S "$SOURCE" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CXX_COMPILER" \
        -DRAVLEN_FUZZ=ON -DRAVLEN_BUILD_TESTS=OFF -DRAVLEN_BUILD_BENCH=OFF
fi
cmake --build "$BUILD" --target decimal_fuzz sheet_fuzz -j"$JOBS"

# fuzz NAME CORPUS RUNS MAX_LEN [libFuzzer options...]
fuzz() {
    local name="$1" corpus="$2" runs="$3" max_len="$4"
    shift 4
    local fuzzer="$BUILD/bin/$name"
    if [ ! -x "$fuzzer" ]; then
        fuzzer="$(find "$BUILD" -type f -name "$name" -perm -u+x | head -n 1)"
    fi
    if [ -z "$fuzzer" ] || [ ! -x "$fuzzer" ]; then
        echo "$name was not built in $BUILD." >&2
        exit 2
    fi
    # The full output goes to $scratch/log; a failed run keeps it there with the input that stopped it.
    local scratch
    scratch="$(mktemp -d "${TMPDIR:-/tmp}/ravlen-fuzz.XXXXXX")"
    mkdir "$scratch/corpus"
    cp "$HERE/corpus/$corpus/"* "$scratch/corpus/"
    local status=0
    (
        cd "$scratch"
        ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
            "$fuzzer" -seed=1 -runs="$runs" -max_total_time=60 -reload=0 -max_len="$max_len" -timeout=10 \
            -artifact_prefix="$scratch/" -print_final_stats=1 "$@" "$scratch/corpus"
    ) 2>&1 | tee "$scratch/log" | grep -viE '^#[0-9]+[[:space:]]+(NEW|REDUCE)|# Uses: [0-9]+$|recommended dictionary' || status=${PIPESTATUS[0]}

    if [ "$status" -ne 0 ]; then
        echo "$name failed (exit status $status); the input that stopped it is kept in $scratch" >&2
        exit 1
    fi
    executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/log")"
    rm -rf "$scratch"
}

fuzz decimal_fuzz decimal "$RUNS" 256 -use_value_profile=1 -dict="$HERE/decimal.dict"
echo "decimal_fuzz: ${executed:-?} inputs tried, the two readers agree on all of them"
fuzz sheet_fuzz sheet "$SHEET_RUNS" 1024
echo "sheet_fuzz: ${executed:-?} files tried, the spreadsheet reader kept its promises on all of them"
