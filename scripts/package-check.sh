#!/usr/bin/env bash
# Proves that the SDK works as an installed package, as a user would meet it:
#   1. builds the installable targets once (Release type, but -O0: packaging is what is checked here,
#      and the tests ran on the sanitizer builds; without the tests), installs them into a staging
#      prefix and checks that the installed headers need nothing outside it;
#   2. configures and builds the examples (a separate project, from a copy outside the source tree)
#      against the staging prefix with find_package(kiro), and runs each example against the
#      installed fake controller on a free loopback port, checking its output;
#   3. makes the Debian packages (cpack -G DEB), shows their declared dependencies, extracts them
#      with dpkg -x into a scratch root and builds and runs the examples against that root;
#   4. compiles and runs one example with pkg-config (kiro.pc) alone;
#   5. builds the API reference (scripts/docs.sh).
# Uses build/pkg (kept, for ccache and speed) and a scratch directory (removed). Non-zero on failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${KIRO_JOBS:-$(nproc)}
build="$root/build/pkg"
work=$(mktemp -d "${TMPDIR:-/tmp}/kiro-pkg.XXXXXX")
fake_pid=""
cleanup() {
  if [ -n "$fake_pid" ]; then
    kill "$fake_pid" 2>/dev/null || true
    wait "$fake_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package check: $*" >&2; exit 1; }
step() { echo "-- $*"; }

# ---- 1. build once, install into a staging prefix ------------------------------------------------
step "build the installable targets (Release, unoptimised, clang)"
# clang builds them in about half of gcc's time; the examples below are built with the default
# compiler against them, as a user's would be.
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O0 -DNDEBUG" \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DKIRO_BUILD_TESTS=ON -DKIRO_BUILD_APP=ON -DKIRO_BUILD_BENCH=OFF -DKIRO_BUILD_FUZZ=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" -j "$jobs" --target kiro_installables

stage="$work/stage"
step "install into $stage"
cmake --install "$build" --prefix "$stage" >/dev/null
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
for f in "$stage/include/kiro/robot_platforms/teravine_core_platform.h" \
  "$stage/$libdir/cmake/kiro/kiroConfig.cmake" "$stage/$libdir/cmake/kiro/kiroConfigVersion.cmake" \
  "$stage/$libdir/pkgconfig/kiro.pc" "$stage/bin/locator_tool" "$stage/bin/fake_controller" \
  "$stage/bin/fake_rest_controller"; do
  [ -e "$f" ] || fail "not installed: ${f#$stage/}"
done
[ -z "$(find "$stage/include" -path '*internal_include*' -o -name '*.cpp' | head -n 1)" ] \
  || fail "internal headers or sources were installed"
for lib in kiro_framework kiro_platform; do
  so=$(readlink -f "$stage/$libdir/lib$lib.so")
  soname=$(objdump -p "$so" | sed -n 's/^ *SONAME *//p')
  [ "$soname" = "lib$lib.so.2" ] || fail "lib$lib.so has SONAME '$soname'"
  echo "lib$lib: $(basename "$so"), SONAME $soname"
done

# Every installed header compiles with only the installed tree on the include path: no public
# header reaches an internal one.
step "installed headers are self-sufficient"
(cd "$stage/include" && find kiro -name '*.h' | sort | sed 's/.*/#include "&"/') >"$work/all_headers.cpp"
g++ -std=c++17 -fsyntax-only -I"$stage/include" $(pkg-config --cflags jsoncpp eigen3) \
  -DBOOST_BIND_GLOBAL_PLACEHOLDERS -DBOOST_ALLOW_DEPRECATED_HEADERS "$work/all_headers.cpp" \
  || fail "an installed header does not compile on its own"

# ---- 2. the examples against the staging prefix ----------------------------------------------------
cp -r "$root/examples" "$work/examples"

# build_examples <name> <prefix>: the examples project, configured like a user's.
build_examples() {
  local dir="$work/examples-$1"
  cmake -S "$work/examples" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$2" \
    -DKIRO_EXAMPLES_WERROR=ON >/dev/null
  cmake --build "$dir" -j "$jobs" >/dev/null
  if grep -rqs -- "$root" "$dir/build.ninja" "$dir/CMakeCache.txt"; then
    fail "the examples built against $1 refer to the source tree"
  fi
}

# start_fake <fake program> <scenario> [extra arguments]: starts it on a free loopback port, sets
# $port. The TCP fake prints "listening on 127.0.0.1:<port>", the REST one its base URL.
start_fake() {
  "$1" 0 "$2" "${@:3}" >"$work/fake.out" 2>&1 &
  fake_pid=$!
  port=""
  for _ in $(seq 1 200); do
    port=$(sed -n 's#^listening on \(https\{0,1\}://\)\{0,1\}127\.0\.0\.1:\([0-9][0-9]*\)$#\2#p' "$work/fake.out")
    [ -n "$port" ] && return 0
    kill -0 "$fake_pid" 2>/dev/null || break
    sleep 0.05
  done
  cat "$work/fake.out"
  fail "the fake controller did not start"
}
stop_fake() {
  kill "$fake_pid" 2>/dev/null || true
  wait "$fake_pid" 2>/dev/null || true
  fake_pid=""
}

# expect <file> <pattern>...: every pattern (grep -E) is in the file.
expect() {
  local file=$1
  shift
  for pattern in "$@"; do
    grep -Eq -- "$pattern" "$file" || { cat "$file"; fail "expected /$pattern/ in $(basename "$file")"; }
  done
}

# run_examples <name> <prefix>: runs every example of build <name> against the fake controller of
# <prefix>, each with its scenario (examples/scenarios/<example>.json), in a scratch directory. A new
# example gets a block of its own below and its name in `checked`.
run_examples() {
  local bin="$work/examples-$1" fake="$2/bin/fake_controller" run="$work/run-$1"
  local checked=" print_versions map_roundtrip move_and_wait read_customer_log agent_location "
  mkdir -p "$run"
  local out src
  for src in "$work"/examples/*.cpp; do
    [[ "$checked" == *" $(basename "$src" .cpp) "* ]] || echo "warning: example $(basename "$src" .cpp) is built but not run"
  done

  start_fake "$fake" "$work/examples/scenarios/print_versions.json"
  out="$run/print_versions.out"
  (cd "$run" && "$bin/print_versions" 127.0.0.1 "$port") >"$out" 2>&1 || { cat "$out"; fail "print_versions failed"; }
  expect "$out" '^SDK version: [0-9]' '^controller version: 4\.2\.0-example$' '^location: x=1\.600 m y=2\.500 m z=0\.000 m$'
  stop_fake

  start_fake "$fake" "$work/examples/scenarios/map_roundtrip.json"
  out="$run/map_roundtrip.out"
  (cd "$run" && "$bin/map_roundtrip" 127.0.0.1 "$port" site.pxqr) >"$out" 2>&1 || { cat "$out"; fail "map_roundtrip failed"; }
  expect "$out" '^download step 1: known area of explore map$' '^download step [0-9]+: explore map$' \
    '^layer: explore ' '^layer: virtual_walls ' '^layer: point_of_interest ' '^saved site\.pxqr: [1-9][0-9]* layers$' \
    '^uploaded [1-9][0-9]* layers$'
  [ "$(head -c 4 "$run/site.pxqr")" = "PXQR" ] || fail "map_roundtrip wrote no composite map file"
  stop_fake

  start_fake "$fake" "$work/examples/scenarios/move_and_wait.json"
  out="$run/move_and_wait.out"
  (cd "$run" && "$bin/move_and_wait" 127.0.0.1 "$port" 1.5 -0.5) >"$out" 2>&1 || { cat "$out"; fail "move_and_wait failed"; }
  expect "$out" '^started action 12 \(MoveAction\) to x=1\.500 m y=-0\.500 m$' '^action ended: finished$' \
    '^location: x=1\.500 m y=-0\.500 m$'
  stop_fake

  start_fake "$fake" "$work/examples/scenarios/read_customer_log.json"
  out="$run/read_customer_log.out"
  (cd "$run" && "$bin/read_customer_log" 127.0.0.1 "$port" "$work/examples/log_config.json") >"$out" 2>&1 \
    || { cat "$out"; fail "read_customer_log failed"; }
  expect "$out" 'customer log: battery low' 'read 3 customer log records, up to number 3'
  expect "$run/read_customer_log.log" 'customer log: docking started' 'read 3 customer log records'
  stop_fake

  start_fake "$2/bin/fake_rest_controller" "$work/examples/scenarios/agent_location.json" --tls "$run/fake-ca.pem"
  out="$run/agent_location.out"
  (cd "$run" && "$bin/agent_location" "$port" "$run/fake-ca.pem") >"$out" 2>&1 || { cat "$out"; fail "agent_location failed"; }
  expect "$out" '^location: x 1\.250 m, y -0\.500 m, z 0\.000 m$' '^localization quality: 87 \(controller scale\)$'
  stop_fake
  echo "examples ran against $1"
}

step "examples against the staging prefix"
build_examples stage "$stage"
run_examples stage "$stage"

# ---- 3. Debian packages --------------------------------------------------------------------------
step "Debian packages"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
runtime_deb=$(ls "$build"/kiro_*.deb)
dev_deb=$(ls "$build"/kiro-dev_*.deb)
for deb in "$runtime_deb" "$dev_deb"; do
  echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
done
[[ "$(dpkg-deb -f "$runtime_deb" Depends)" == *libjsoncpp* ]] || fail "the runtime package declares no dependencies"
[[ "$(dpkg-deb -f "$dev_deb" Depends)" == *"kiro (= "* ]] || fail "the -dev package does not depend on the runtime package"
# Listed into files first: grep -q would end the pipe early and fail it under pipefail.
dpkg-deb -c "$dev_deb" >"$work/dev.list"
dpkg-deb -c "$runtime_deb" >"$work/runtime.list"
grep -q '/include/kiro/robot_platforms/teravine_core_platform.h' "$work/dev.list" \
  || fail "the -dev package has no headers"
grep -q '/bin/fake_controller' "$work/runtime.list" || fail "the runtime package has no fake controller"
if grep -q '/include/' "$work/runtime.list"; then fail "the runtime package holds headers"; fi
debroot="$work/debroot"
dpkg -x "$runtime_deb" "$debroot"
dpkg -x "$dev_deb" "$debroot"
build_examples debroot "$debroot/usr"
run_examples debroot "$debroot/usr"

# ---- 4. pkg-config ----------------------------------------------------------------------------------
step "pkg-config build of print_versions"
pcdir="$stage/$libdir/pkgconfig"
PKG_CONFIG_PATH="$pcdir" pkg-config --exists --print-errors kiro
# shellcheck disable=SC2046
g++ -std=c++17 -Wall -Wextra -Werror -o "$work/print_versions_pc" "$work/examples/print_versions.cpp" \
  $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs kiro) -Wl,-rpath,"$stage/$libdir"
start_fake "$stage/bin/fake_controller" "$work/examples/scenarios/print_versions.json"
"$work/print_versions_pc" 127.0.0.1 "$port" >"$work/pc.out" 2>&1 || { cat "$work/pc.out"; fail "the pkg-config build failed to run"; }
expect "$work/pc.out" '^controller version: 4\.2\.0-example$'
stop_fake

# ---- 5. API reference -----------------------------------------------------------------------------
step "API reference"
"$root/scripts/docs.sh" "$root/build/docs"
echo "package check passed"
