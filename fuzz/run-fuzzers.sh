#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehavior-
# Sanitizer, LeakSanitizer), makes their seed corpora and runs every target for
# a bounded time. Exits non-zero on any finding: a crash, a sanitizer report, a
# leak, a time-out, running out of memory, or a failed property of
# fuzz/fuzz_cases.h. Each finding is left in <build>/findings/.
#
#   fuzz/run-fuzzers.sh [SECONDS_PER_TARGET] [TARGET...]
#
# SECONDS_PER_TARGET defaults to 60; the targets default to all five
# (import_narrow import_utf16 export roundtrip records_reader lower). Environment:
#   CSSFILTER_FUZZ_BUILD  build directory (default: build-fuzz in the checkout)
#   CSSFILTER_FUZZ_JOBS   targets run side by side (default: 2)
#   CSSFILTER_FUZZ_CC / CSSFILTER_FUZZ_CXX  compilers (default: clang, clang++)
# The corpora grow in <build>/corpus/<target> and are kept between runs, so a
# longer campaign is the same command with more seconds (docs/reliability.md).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(import_narrow import_utf16 export roundtrip records_reader lower)
build="${CSSFILTER_FUZZ_BUILD:-$root/build-fuzz}"
jobs="${CSSFILTER_FUZZ_JOBS:-2}"
cc="${CSSFILTER_FUZZ_CC:-clang}"
cxx="${CSSFILTER_FUZZ_CXX:-clang++}"

if ! command -v "$cxx" >/dev/null; then
  echo "run-fuzzers: $cxx not found (install clang and libclang-rt-14-dev)" >&2
  exit 1
fi

echo "== fuzz build ($build)"
mkdir -p "$build"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j2

echo "== seed corpora"
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds" "$build/corpus" "$build/findings" "$build/logs"
sources=()
for dir in "$root/../shared/corpus" "$root/tests/fixtures"; do
  [[ -d "$dir" ]] || continue
  while IFS= read -r -d '' file; do sources+=("$file"); done \
    < <(find "$dir" -type f -name '*.css' -print0 | sort -z)
done
# Pieces of at most 4 KiB keep the executions fast; the mutator joins them.
"$build/make_seeds" "$seeds" 4096 "${sources[@]}"
# The lowering reads the same CSS pieces as the narrow import.
mkdir -p "$seeds/lower"
cp "$seeds/import_narrow"/* "$seeds/lower/" 2>/dev/null || true
for target in "${targets[@]}"; do
  mkdir -p "$seeds/$target" "$build/corpus/$target"
  # Stored findings of earlier campaigns are seeds too.
  if [[ -d "$root/tests/hostile/findings/$target" ]]; then
    cp "$root/tests/hostile/findings/$target"/* "$seeds/$target/" 2>/dev/null || true
  fi
done

run_target() {
  local target="$1" dict max_len
  case "$target" in
    export | records_reader) dict="$root/fuzz/export.dict"; max_len=16384 ;;
    *) dict="$root/fuzz/css.dict"; max_len=8192 ;;
  esac
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
      -max_len="$max_len" -dict="$dict" -print_final_stats=1 -close_fd_mask=1 \
      -artifact_prefix="$build/findings/$target-" \
      "$build/corpus/$target" "$seeds/$target" >"$build/logs/$target.log" 2>&1
}

echo "== fuzzing: ${targets[*]}, ${seconds}s each, $jobs at a time"
declare -A status
pending=("${targets[@]}")
while ((${#pending[@]})); do
  batch=("${pending[@]:0:$jobs}")
  pending=("${pending[@]:$jobs}")
  declare -A pids=()
  for target in "${batch[@]}"; do
    run_target "$target" &
    pids[$target]=$!
  done
  for target in "${batch[@]}"; do
    if wait "${pids[$target]}"; then status[$target]=0; else status[$target]=$?; fi
  done
  unset pids
done

summary="$build/fuzz-summary.tsv"
printf 'target\tresult\texecutions\tcoverage\tfeatures\tcorpus\n' >"$summary"
failed=0
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  done_line=$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE|INITED)' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9A-Za-z]*\).*/\1/p' <<<"$done_line")
  result=ok
  if [[ "${status[$target]}" != 0 ]]; then
    result="FINDING (exit ${status[$target]})"
    failed=1
  fi
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$target" "$result" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" >>"$summary"
done
column -t -s $'\t' "$summary" 2>/dev/null || cat "$summary"

if ((failed)); then
  for target in "${targets[@]}"; do
    [[ "${status[$target]}" == 0 ]] && continue
    echo "---- $target: last lines of $build/logs/$target.log"
    tail -40 "$build/logs/$target.log"
  done
  echo "Findings in $build/findings/:"
  ls -l "$build/findings/"
  echo "fuzzing: $(grep -c FINDING "$summary") of ${#targets[@]} targets failed"
  exit 1
fi
echo "fuzzing: ${#targets[@]} targets ran clean"
