#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; each prints its figure beside its reference.
# Every program also prints "SUMMARY <figure> | <ours> | <reference> | <ratio> | <goal>" lines;
# the run ends with one table of them (met or not) and writes it to build/release/bench-summary.json.
# Usage: scripts/bench.sh [name-filter]; KIRO_JOBS sets the compile jobs (default: the cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIRO_BUILD_BENCH=ON >/dev/null
cmake --build build/release -j "${KIRO_JOBS:-$(nproc)}" --target kiro_benchmarks
summary_lines=$(mktemp)
run_log=$(mktemp)
trap 'rm -f "$summary_lines" "$run_log"' EXIT
shopt -s nullglob
for b in build/release/bench/*_bench; do
  [ -n "${1:-}" ] && [[ "$(basename "$b")" != *"$1"* ]] && continue
  echo "== $(basename "$b")"
  # A failing program must not hide the others' figures; its failure shows in the table's absence.
  "$b" --benchmark_min_time=0.2 | tee "$run_log" || echo "!! $(basename "$b") failed"
  grep '^SUMMARY ' "$run_log" >>"$summary_lines" || true
done
awk -f "$root/scripts/bench_summary.awk" -v json="build/release/bench-summary.json" "$summary_lines"
