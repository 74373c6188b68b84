#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 and runs each for a bounded time (seconds, default 20)
# on its seed corpus, as many at a time as there are cores (KIRO_JOBS sets the compile jobs and the
# runs at once, KIRO_FUZZ_JOBS the runs alone). An allocation above the RSS limit counts as a finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-20}
jobs=${KIRO_JOBS:-$(nproc)}
parallel=${KIRO_FUZZ_JOBS:-$jobs}
# -g1: line tables for the reports (the Debug type's -g would come last and win). No precompiled
# headers here: this build is the one that shows a missing #include in the SDK's sources.
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DKIRO_PRECOMPILED_HEADERS=OFF \
  -DKIRO_BUILD_FUZZ=ON -DKIRO_BUILD_TESTS=OFF -DKIRO_BUILD_APP=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target kiro_fuzzers
# Per-input time limit (seconds): an input whose work explodes is reported as a timeout. The
# targets that render grids set low cell caps of their own, so that their largest inputs take under
# a tenth of a second here; the limit leaves room for a machine loaded many times over, so that a run
# fails on a slow input, not on a busy machine.
input_timeout() {
  case "$1" in
    grid_ops_fuzz | map_binary_fuzz) echo 3 ;;
    *) echo 10 ;;
  esac
}
# fuzz_one <name>: one bounded run on a copy of the seeds; its output goes to build/fuzz/<name>.log.
fuzz_one() {
  local name=$1 corpus="build/fuzz/corpus/$1"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  "build/fuzz/fuzz/$name" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -malloc_limit_mb=512 -timeout="$(input_timeout "$name")" -print_final_stats=0 >"build/fuzz/$name.log" 2>&1
}
shopt -s nullglob
names=()
for src in fuzz/*_fuzz.cpp; do names+=("$(basename "$src" .cpp)"); done
# Runs them in batches of $parallel; every run is waited for and checked.
failed=()
for ((i = 0; i < ${#names[@]}; i += parallel)); do
  batch=("${names[@]:i:parallel}")
  pids=()
  for name in "${batch[@]}"; do
    echo "fuzzing $name for ${seconds}s"
    fuzz_one "$name" &
    pids+=($!)
  done
  for j in "${!batch[@]}"; do
    name=${batch[$j]}
    if wait "${pids[$j]}"; then
      grep -E "^(Done|#[0-9]+ *DONE)" "build/fuzz/$name.log" | tail -n 1 || true
    else
      failed+=("$name")
    fi
  done
  [ ${#failed[@]} -eq 0 ] || break
done
for name in "${failed[@]}"; do
  tail -n 60 "build/fuzz/$name.log"
  echo "fuzz target $name found a problem"
done
[ ${#failed[@]} -eq 0 ]
