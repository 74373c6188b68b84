#!/usr/bin/env bash
# Installs what is missing, builds with ASan+UBSan and runs every test; the threaded tests
# run again under TSan; every fuzz target gets a short bounded run; the SDK is installed, packaged
# and used from the examples (scripts/package-check.sh), and the API reference is built.
# KIRO_JOBS sets how many compile and test jobs run at once (default: the number of cores).
# Non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
jobs=${KIRO_JOBS:-$(nproc)}
start=$(date +%s)
stamp() { echo "== $1 ($(( $(date +%s) - start ))s)"; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan-suppressions.txt}

stamp "format"
{ git ls-files '*.cpp' '*.h' 2>/dev/null || find framework platform app tests bench fuzz -name '*.cpp' -o -name '*.h'; } \
  | xargs clang-format-14 --dry-run -Werror

stamp "ASan+UBSan build"
# clang compiles the test suite about twice as fast as gcc, so the sanitizer run uses it; the TSan
# build below compiles every target with gcc as well, so that neither compiler's warnings slip
# through. -g1 (line tables: file:line in the sanitizers' reports) replaces the Debug type's full -g,
# which would come last and win.
CC=clang-14 CXX=clang++-14 cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIRO_SANITIZE=asan \
  -DCMAKE_CXX_FLAGS="-O1" -DCMAKE_CXX_FLAGS_DEBUG="-g1" >/dev/null
cmake --build build/asan -j "$jobs"

stamp "TSan build (gcc, every target: the SDK, the tool, the tests, the benchmarks)"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIRO_SANITIZE=tsan -DKIRO_BUILD_BENCH=ON \
  -DCMAKE_CXX_FLAGS="-O1" -DCMAKE_CXX_FLAGS_DEBUG="-g1" >/dev/null
cmake --build build/tsan -j "$jobs"

stamp "fuzz"
"$root/scripts/fuzz.sh" "${KIRO_FUZZ_SECONDS:-10}"

# Before the test runs, so that ctest's summary closes the output.
stamp "package check"
"$root/scripts/package-check.sh"

stamp "TSan tests"
ctest --test-dir build/tsan -L threaded -j "$jobs" --output-on-failure --no-tests=ignore
stamp "ASan+UBSan tests"
ctest --test-dir build/asan -j "$jobs" --output-on-failure
