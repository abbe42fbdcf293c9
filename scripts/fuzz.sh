#!/usr/bin/env bash
# Builds the libFuzzer programs of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build-fuzz/ and runs each for a bounded
# time, then merges the inputs that reached new code into the kept corpus
# fuzz/corpus/<target>/, which the normal test suites replay.
#
#   scripts/fuzz.sh [seconds-per-target] [target ...]     (default 60, all)
#
# A crash, leak, hang or sanitizer report leaves its input in
# build-fuzz/artifacts/<target>/ and makes the script fail.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_PER_TARGET="${1:-60}"
shift || true
BUILD="${KELVORA_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"

# Largest input each new input may have: one record and a bit for the
# reader; the start file a few times its line limit, and the importers
# enough for whole exported configurations and the long lines and objects
# where slow scans would show.
declare -A MAX_LEN=(
  [config_reader]=6400
  [number_text]=64
  [start_file]=16384
  [csv_import]=131072
  [json_import]=131072
)
TARGETS=("$@")
((${#TARGETS[@]})) || TARGETS=(config_reader number_text start_file csv_import json_import)

"$ROOT/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVORA_FUZZ=ON -DKELVORA_BUILD_APP=OFF -DKELVORA_BUILD_TESTS=OFF -DKELVORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j2 --target "${TARGETS[@]/%/_fuzzer}"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

failed=0
summary=()
for t in "${TARGETS[@]}"; do
  fuzzer="$BUILD/fuzz/${t}_fuzzer"
  kept="$ROOT/fuzz/corpus/$t"
  fresh="$BUILD/new-inputs/$t"
  artifacts="$BUILD/artifacts/$t"
  log="$BUILD/logs/$t.log"
  rm -rf "$fresh"
  mkdir -p "$kept" "$fresh" "$artifacts" "$(dirname "$log")"
  echo "== $t: ${SECONDS_PER_TARGET}s"
  status=0
  "$fuzzer" "$fresh" "$kept" -max_total_time="$SECONDS_PER_TARGET" -max_len="${MAX_LEN[$t]}" \
    -timeout=20 -rss_limit_mb=2048 -detect_leaks=1 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" >"$log" 2>&1 || status=$?
  execs=$(grep -oP 'stat::number_of_executed_units:\s*\K[0-9]+' "$log" || echo "?")
  if ((status != 0)); then
    failed=1
    echo "   FAILED (status $status); see $log and $artifacts/"
    grep -m3 -E 'ERROR|runtime error|SUMMARY' "$log" || true
  fi
  # The kept corpus becomes the smallest set of inputs, old and new, that
  # reaches everything they reach together (merging prefers short inputs).
  merged="$BUILD/merged/$t"
  rm -rf "$merged"
  mkdir -p "$merged"
  if "$fuzzer" -merge=1 "$merged" "$kept" "$fresh" >>"$log" 2>&1 && [[ -n "$(ls -A "$merged")" ]]; then
    rm -f "$kept"/*
    cp "$merged"/* "$kept"/
  else
    failed=1
    echo "   merge failed; see $log"
  fi
  files=$(find "$kept" -type f | wc -l)
  bytes=$(du -sb "$kept" | cut -f1)
  summary+=("$(printf '%-14s %12s %8s %10s %s' "$t" "$execs" "$files" "$bytes" \
    "$( ((status == 0)) && echo none || echo "status $status")")")
done

printf '\n%-14s %12s %8s %10s %s\n' target executions files bytes findings
printf '%s\n' "${summary[@]}"
exit "$failed"
