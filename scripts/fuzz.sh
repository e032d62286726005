#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: builds the libFuzzer targets of tests/fuzz with clang in
# build-fuzz/ and runs each one (all by default) for SECONDS (default 600), all at the same time.
# Each run starts from its seeds in tests/fuzz/corpus/<target>/ (every regression input among
# them), grows a fresh working corpus in build-fuzz/fuzz-corpus/<target>/ and fails on a crash, a
# sanitizer report or an input that runs longer than 5 s. Failing inputs are written to
# build-fuzz/fuzz-artifacts/; logs to build-fuzz/fuzz-logs/<target>.log.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
build=${KELVORA_FUZZ_BUILD:-$here/build-fuzz}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKELVORA_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzzers -j "$(nproc)"

if [ $# -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets < <(cd "$build/fuzz" && ls fuzz_* | sort)
fi

export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software QT_HASH_SEED=0
export XDG_CONFIG_HOME="$build/fuzz-config"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:suppressions=$here/tests/sanitizer/asan.supp"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/tests/sanitizer/ubsan.supp"

mkdir -p "$build/fuzz-logs" "$build/fuzz-artifacts"
pids=()
for t in "${targets[@]}"; do
    seeds="$here/tests/fuzz/corpus/$t"
    work="$build/fuzz-corpus/$t"
    # Every run starts from the seeds alone.
    rm -rf "$work"
    mkdir -p "$work" "$seeds"
    args=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1
          -artifact_prefix="$build/fuzz-artifacts/$t-")
    [ -f "$here/tests/fuzz/$t.dict" ] && args+=(-dict="$here/tests/fuzz/$t.dict")
    # Extra libFuzzer flags of a target, one or more per line; # starts a comment.
    if [ -f "$here/tests/fuzz/$t.options" ]; then
        read -r -a extra < <(sed "s/#.*//" "$here/tests/fuzz/$t.options" | tr "\n" " ") || true
        args+=("${extra[@]}")
    fi
    # A target without libFuzzer's leak checks goes without LeakSanitizer's check at exit too.
    asan=$ASAN_OPTIONS
    [[ " ${args[*]} " == *" -detect_leaks=0 "* ]] && asan=${asan/detect_leaks=1/detect_leaks=0}
    # New inputs go to the working corpus; the seeds are only read.
    ASAN_OPTIONS=$asan "$build/fuzz/$t" "${args[@]}" "$work" "$seeds" >"$build/fuzz-logs/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
printf '%-22s %12s %8s %8s %10s  %s\n' target executions cov ft corpus result
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    log="$build/fuzz-logs/$t.log"
    if wait "${pids[$i]}"; then result=ok; else result=FAILED; failed=1; fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9A-Za-z]*\).*/\1/p' <<<"$last")
    printf '%-22s %12s %8s %8s %10s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$result"
    if [ "$result" != ok ]; then
        echo "---- $log (tail)"
        tail -n 40 "$log"
    fi
done
exit $failed
