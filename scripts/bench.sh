#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; each prints its figure beside its reference.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIRO_BUILD_BENCH=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target kiro_benchmarks
shopt -s nullglob
for b in build/release/bench/*_bench; do
  [ -n "${1:-}" ] && [[ "$(basename "$b")" != *"$1"* ]] && continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
