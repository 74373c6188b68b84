#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 and runs each for a bounded time (seconds, default 20)
# on its seed corpus. An allocation above the RSS limit counts as a finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-20}
jobs=$(nproc)
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g1" \
  -DKIRO_BUILD_FUZZ=ON -DKIRO_BUILD_TESTS=OFF -DKIRO_BUILD_APP=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target kiro_fuzzers
# Per-input time limit (seconds). The grid target gets a short one, so an input whose work
# explodes is reported as a timeout; its largest legitimate input (a 2^28-cell grid) takes about
# 3 s here, most of it in the kernel's zero pages.
input_timeout() {
  case "$1" in
    grid_ops_fuzz) echo 6 ;;
    *) echo 10 ;;
  esac
}
shopt -s nullglob
for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  echo "fuzzing $name for ${seconds}s"
  "build/fuzz/fuzz/$name" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -malloc_limit_mb=512 -timeout="$(input_timeout "$name")" -print_final_stats=0 2>"build/fuzz/$name.log" \
    || { tail -n 60 "build/fuzz/$name.log"; echo "fuzz target $name found a problem"; exit 1; }
  grep -E "^(Done|#[0-9]+ *DONE)" "build/fuzz/$name.log" | tail -n 1 || true
done
