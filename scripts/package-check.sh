#!/usr/bin/env bash
# Proves that the SDK works as installed, as a user would meet it:
#   1. runs README.md's prefix install as written (its commands taken from README.md), with its build
#      directory build/prefix as build/pkg (kept, for ccache and speed; configured beforehand with
#      clang and -O0 -g1: packaging is what is checked here, the tests ran on the sanitizer builds)
#      and $HOME as a scratch directory, so that its prefix $HOME/kiro is <scratch>/home/kiro; checks
#      that the fakes answer --help, that the installed headers need nothing outside the prefix and
#      compile with plain strict flags, that the installed interface (CMake targets, kiro.pc)
#      carries no OpenCV and no Boost definitions, and that no installed file names the build
#      machine's source tree;
#   2. configures and builds the examples (a separate project, from a copy outside the source tree)
#      against that prefix with find_package(kiro), and runs each example against the installed fake
#      controller on a free loopback port, checking its output; then builds README.md's main.cpp with
#      README.md's pkg-config commands, as written, and runs it against the installed fake controller;
#   3. runs README.md's system install as written up to its packages (the same mapping of its build
#      directory build/deb; build/pkg is then configured for /usr, but nothing compiles again), which
#      makes the Debian packages (scripts/make-debs.sh) into build/packages; checks that its install
#      line names them; runs lintian on them (no error, no warning), shows their Depends and the
#      runtime closure (the Installed-Size of libkiro2 and of everything its Depends reach; no OpenCV
#      in it nor in libkiro-dev's nor in kiro-fakes'), extracts them with dpkg -x into a scratch root
#      and builds and runs the examples against that root;
#   4. compiles one example with pkg-config (kiro.pc) and plain flags against the root, and runs it
#      with the run-time library path it needs;
#   5. builds the API reference (scripts/docs.sh).
# Uses build/pkg, build/packages (the .deb files) and a scratch directory (removed). Non-zero on
# failure.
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
# The README's commands run as a user's would: no library path of ours.
unset LD_LIBRARY_PATH PKG_CONFIG_PATH

# readme_block <pattern>: the lines of the first block indented by four spaces after the first line
# of README.md matching <pattern> (awk), without the indentation; fails when there is none.
readme_block() {
  local block
  block=$(awk -v pattern="$1" '
    !found { if ($0 !~ pattern) next; found = 1 }
    !started { if ($0 !~ /^    /) next; started = 1 }
    /^    / { print substr($0, 5); next }
    { exit }' README.md)
  [ -n "$block" ] || fail "README.md has no command block after a line matching /$1/"
  printf '%s\n' "$block"
}
# run_readme <block>: runs README commands with bash -eu, $HOME standing for the scratch home.
run_readme() {
  echo "$1" | sed 's/^/   $ /'
  HOME="$home" CMAKE_BUILD_PARALLEL_LEVEL="$jobs" bash -euo pipefail -c "$1"
}

# ---- 1. README's prefix install --------------------------------------------------------------------
home="$work/home"
prefix="$home/kiro"
mkdir -p "$home"
recipe=$(readme_block '^Prefix install')
prefix_build=$(sed -n 's/^cmake -S \. -B \([^ ]*\) .*/\1/p' <<<"$recipe")
[ -n "$prefix_build" ] || fail "README's prefix install configures no build directory"
step "README's prefix install (\$HOME/kiro = $prefix, $prefix_build = build/pkg)"
# clang builds the installables in about half of gcc's time, unoptimised in less again; these cache
# entries stay when the README's configure command runs over them. The examples below are built
# with the default compiler against them, as a user's would be.
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O0 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" \
  -DKIRO_BUILD_TESTS=OFF -DKIRO_BUILD_APP=ON -DKIRO_BUILD_BENCH=OFF -DKIRO_BUILD_FUZZ=OFF >/dev/null
recipe=$(sed "s#$prefix_build#${build#"$root/"}#g" <<<"$recipe")
[[ "$recipe" == *'-DCMAKE_INSTALL_PREFIX=$HOME/kiro'* ]] || fail "README's prefix install does not install into \$HOME/kiro"
run_readme "$recipe" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "README's prefix install failed"; }
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
[ "$libdir" = lib ] || fail "the prefix install puts the libraries into $libdir, README says lib"
for f in "$prefix/include/kiro/robot_platforms/teravine_core_platform.h" \
  "$prefix/lib/cmake/kiro/kiroConfig.cmake" "$prefix/lib/cmake/kiro/kiroConfigVersion.cmake" \
  "$prefix/lib/pkgconfig/kiro.pc" "$prefix/bin/locator_tool" "$prefix/bin/kiro-fake-controller" \
  "$prefix/bin/kiro-fake-rest-controller" "$prefix/share/kiro/scenarios/print_versions.json" \
  "$prefix/share/man/man1/locator_tool.1" "$prefix/share/man/man1/kiro-fake-controller.1"; do
  [ -e "$f" ] || fail "not installed: ${f#$prefix/}"
done
[ -z "$(find "$prefix/include" -path '*internal_include*' -o -name '*.cpp' | head -n 1)" ] \
  || fail "internal headers or sources were installed"
for lib in kiro_framework kiro_platform; do
  so=$(readlink -f "$prefix/lib/lib$lib.so")
  soname=$(objdump -p "$so" | sed -n 's/^ *SONAME *//p')
  [ "$soname" = "lib$lib.so.2" ] || fail "lib$lib.so has SONAME '$soname'"
  echo "lib$lib: $(basename "$so"), SONAME $soname"
done
for program in locator_tool kiro-fake-controller kiro-fake-rest-controller; do
  runpath=$(objdump -p "$prefix/bin/$program" | sed -n 's/^ *RUNPATH *//p')
  [ "$runpath" = '$ORIGIN/../lib' ] || fail "$program has RUNPATH '$runpath', README says \$ORIGIN/../lib"
done
# The fakes say what they answer without the source: --help (and their manual pages).
for help in "kiro-fake-controller:unsupported_command" "kiro-fake-rest-controller:status 404"; do
  "$prefix/bin/${help%%:*}" --help >"$work/help.out" || fail "${help%%:*} --help failed"
  grep -qF -- "${help#*:}" "$work/help.out" || { cat "$work/help.out"; fail "${help%%:*} --help does not say what it answers by default"; }
done

# Every installed header compiles with only the installed tree on the include path (no public
# header reaches an internal one), warning-free under plain strict flags and no definitions.
step "installed headers are self-sufficient"
pcdir="$prefix/lib/pkgconfig"
(cd "$prefix/include" && find kiro -name '*.h' | sort | sed 's/.*/#include "&"/') >"$work/all_headers.cpp"
# shellcheck disable=SC2046
g++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags kiro) \
  "$work/all_headers.cpp" || fail "an installed header does not compile on its own"

step "the installed interface is lean"
# Consumers get only what the public headers need: no OpenCV, no compile definitions.
for f in "$pcdir/kiro.pc" "$prefix/lib"/cmake/kiro/*.cmake; do
  if grep -nE '[Oo]pen[Cc][Vv]|OPENCV|(^|[ "])-D[A-Za-z_]|COMPILE_DEFINITIONS' "$f"; then fail "${f#$prefix/} hands consumers the above"; fi
done
# No installed file names the tree it was built from (source locations are relative to it).
if grep -rlF -- "$root" "$prefix"; then fail "the installed files above name the source tree $root"; fi

# ---- 2. the examples and README's main.cpp against the prefix -------------------------------------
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
  wait_for_port
}
# wait_for_port: waits until the fake started as $fake_pid reports its port in $work/fake.out.
wait_for_port() {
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
  local bin="$work/examples-$1" fake="$2/bin/kiro-fake-controller" run="$work/run-$1"
  local checked=" print_versions map_roundtrip move_and_wait read_customer_log agent_location "
  mkdir -p "$run"
  local out src
  for src in "$work"/examples/*.cpp; do
    [[ "$checked" == *" $(basename "$src" .cpp) "* ]] || echo "warning: example $(basename "$src" .cpp) is built but not run"
  done

  start_fake "$fake" "$work/examples/scenarios/print_versions.json"
  out="$run/print_versions.out"
  (cd "$run" && "$bin/print_versions" 127.0.0.1 "$port") >"$out" 2>&1 || { cat "$out"; fail "print_versions failed"; }
  expect "$out" '^SDK version: [0-9]' '^base \(Morla\) version: 4\.2\.0-example$' '^location: x=1\.600 m y=2\.500 m z=0\.000 m$'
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

  start_fake "$2/bin/kiro-fake-rest-controller" "$work/examples/scenarios/agent_location.json" --tls "$run/fake-ca.pem"
  out="$run/agent_location.out"
  (cd "$run" && "$bin/agent_location" "$port" "$run/fake-ca.pem") >"$out" 2>&1 || { cat "$out"; fail "agent_location failed"; }
  expect "$out" '^location: x 1\.250 m, y -0\.500 m, z 0\.000 m$' '^localization quality: 87 \(controller scale\)$'
  stop_fake
  echo "examples ran against $1"
}

step "examples against the prefix"
build_examples prefix "$prefix"
run_examples prefix "$prefix"

# README's main.cpp (its C++ block), built and run with README's pkg-config commands as written,
# against the fake controller started as README says.
step "README's main.cpp with pkg-config against the prefix"
mkdir "$work/readme"
awk '/^```cpp$/ { inside = 1; next } inside && /^```$/ { exit } inside' README.md >"$work/readme/main.cpp"
grep -q 'getMorlaVersion' "$work/readme/main.cpp" || fail "README.md has no C++ example"
fake_command=$(sed -n 's/.*started with `\([^`]*kiro-fake-controller [^`]*\)`.*/\1/p' README.md)
[[ "$fake_command" == '$HOME/kiro/bin/kiro-fake-controller 0 '* ]] || fail "README.md does not say how to start the installed fake controller"
HOME="$home" bash -c "exec $fake_command" >"$work/fake.out" 2>&1 &
fake_pid=$!
wait_for_port
commands=$(readme_block 'which prints its port\\):$' | sed "s/<port>/$port/g")
(cd "$work/readme" && run_readme "$commands") >"$work/readme.out" 2>&1 || { cat "$work/readme.out"; fail "README's pkg-config build failed"; }
cat "$work/readme.out"
[ "$(grep -c '^base (Morla) 4\.2\.0-example, robot at (1\.60, 2\.50)$' "$work/readme.out")" = 2 ] \
  || fail "README's main.cpp did not print the fake controller's answers twice (LD_LIBRARY_PATH, rpath)"
stop_fake

# ---- 3. Debian packages --------------------------------------------------------------------------
system=$(readme_block '^System install')
system_build=$(sed -n 's/^cmake -S \. -B \([^ ]*\) .*/\1/p' <<<"$system")
# Two recipes in one build directory, with other build types and prefixes, rebuild each other.
[ -n "$system_build" ] && [ "$system_build" != "$prefix_build" ] \
  || fail "README's system and prefix installs share the build directory '$system_build'"
step "README's system install up to its packages ($system_build = build/pkg)"
# Its commands as written, but the last: the packages are not installed into this system but checked
# and extracted below. Over build/pkg, with the flags set above for both build types, only install
# paths change: nothing is compiled again.
system=$(sed "s#$system_build#${build#"$root/"}#g" <<<"$system")
install_line=$(grep '^sudo apt-get install ' <<<"$system") || fail "README's system install installs no packages"
run_readme "$(grep -v '^sudo apt-get install ' <<<"$system")" >"$work/debs.log" 2>&1 \
  || { cat "$work/debs.log"; fail "README's system install failed"; }
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
packages="$root/build/packages"
# Each package the install line names is there, once.
for glob in $(sed 's/#.*//' <<<"$install_line" | grep -o '\./build/packages/[^ ]*\.deb'); do
  # shellcheck disable=SC2086
  [ "$(cd "$root" && ls $glob 2>/dev/null | wc -l)" = 1 ] || fail "README's install line names $glob: not one package"
done
deb() { ls "$packages/$1"_*.deb; }
lib_deb=$(deb libkiro2)
dev_deb=$(deb libkiro-dev)
tools_deb=$(deb kiro-tools)
fakes_deb=$(deb kiro-fakes)
for d in "$packages"/*.deb; do
  echo "$(basename "$d"): Depends: $(dpkg-deb -f "$d" Depends)"
done
[[ "$(dpkg-deb -f "$lib_deb" Depends)" == *libjsoncpp* ]] || fail "libkiro2 declares no dependencies"
version=$(dpkg-deb -f "$lib_deb" Version)
[[ "$(dpkg-deb -f "$dev_deb" Depends)" == *"libkiro2 (= $version)"* ]] || fail "libkiro-dev does not depend on libkiro2 (= $version)"
for d in "$tools_deb" "$fakes_deb"; do
  [[ "$(dpkg-deb -f "$d" Depends)" == *"libkiro2 (= $version)"* ]] || fail "$(basename "$d") does not depend on libkiro2 (= $version)"
done
# Listed into files first: grep -q would end the pipe early and fail it under pipefail.
for d in "$lib_deb" "$dev_deb" "$tools_deb" "$fakes_deb"; do dpkg-deb -c "$d" >"$work/$(dpkg-deb -f "$d" Package).list"; done
grep -q '/include/kiro/robot_platforms/teravine_core_platform.h' "$work/libkiro-dev.list" || fail "libkiro-dev has no headers"
grep -q '/usr/bin/locator_tool$' "$work/kiro-tools.list" || fail "kiro-tools has no locator_tool"
grep -q '/usr/share/man/man1/locator_tool.1.gz$' "$work/kiro-tools.list" || fail "kiro-tools has no manual page"
for f in /usr/bin/kiro-fake-controller /usr/bin/kiro-fake-rest-controller /usr/share/man/man1/kiro-fake-controller.1.gz \
  /usr/share/man/man1/kiro-fake-rest-controller.1.gz /usr/share/kiro/scenarios/demo.json; do
  grep -q "$f\$" "$work/kiro-fakes.list" || fail "kiro-fakes has no $f"
done
if grep -E 'kiro-fake|/scenarios/' "$work/kiro-tools.list"; then fail "kiro-tools holds the above"; fi
grep -q '/libkiro_platform\.so\.2 -> ' "$work/libkiro2.list" || fail "libkiro2 has no shared libraries"
if grep -E '/include/|/bin/' "$work/libkiro2.list"; then fail "libkiro2 holds the above"; fi
for p in libkiro2 kiro-tools kiro-fakes; do [ -f "$(deb "$p-dbgsym")" ] || fail "no debug symbols package of $p"; done

step "lintian"
# No error and no warning; the overrides in cmake/deb/ say why.
lintian --fail-on error,warning --tag-display-limit 0 "$packages"/*.deb || fail "lintian found the above"
echo "lintian: no errors, no warnings"

# deb_closure <deb>...: "<kB> <package>...", the given packages and the installed packages that their
# Depends and Pre-Depends reach (the first installed alternative; virtual names through Provides),
# with the sum of their Installed-Size. Fails on a dependency no installed package satisfies.
deb_closure() {
  {
    for d in "$@"; do
      printf '%s\troot\t%s\t%s, %s\t\n' "$(dpkg-deb -f "$d" Package)" "$(dpkg-deb -f "$d" Installed-Size)" \
        "$(dpkg-deb -f "$d" Depends)" "$(dpkg-deb -f "$d" Pre-Depends)"
    done
    dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\t${Installed-Size}\t${Depends}, ${Pre-Depends}\t${Provides}\n'
  } | awk -F'\t' '
    function bare(s) { gsub(/\([^)]*\)|\[[^]]*\]|:any|[ \t]/, "", s); return s }
    $2 != "root" && $2 !~ /^ii/ { next }
    $1 in size { next }
    {
      size[$1] = $3; deps[$1] = $4
      if ($2 == "root") roots[++nroots] = $1
      n = split($5, provided, ",")
      for (i = 1; i <= n; i++) { v = bare(provided[i]); if (v != "" && !(v in provider)) provider[v] = $1 }
    }
    END {
      for (i = 1; i <= nroots; i++) { queue[++tail] = roots[i]; seen[roots[i]] = 1 }
      for (head = 1; head <= tail; head++) {
        total += size[queue[head]]
        ngroups = split(deps[queue[head]], groups, ",")
        for (g = 1; g <= ngroups; g++) {
          if (bare(groups[g]) == "") continue
          nalts = split(groups[g], alts, "|"); pick = ""
          for (a = 1; a <= nalts && pick == ""; a++) {
            p = bare(alts[a])
            if (p in size) pick = p; else if (p in provider) pick = provider[p]
          }
          if (pick == "") { print "unsatisfied dependency of " queue[head] ": " groups[g] > "/dev/stderr"; bad = 1 }
          else if (!(pick in seen)) { seen[pick] = 1; queue[++tail] = pick }
        }
      }
      printf "%d", total
      for (i = 1; i <= tail; i++) printf " %s", queue[i]
      print ""
      exit bad
    }'
}
step "dependency closures"
closure=$(deb_closure "$lib_deb") || fail "libkiro2's dependencies cannot be satisfied"
read -r closure_kb closure_pkgs <<<"$closure"
lib_kb=$(dpkg-deb -f "$lib_deb" Installed-Size)
echo "runtime closure of libkiro2: $((closure_kb / 1024)) MB ($closure_kb kB, $(wc -w <<<"$closure_pkgs") packages:" \
  "libkiro2 $lib_kb kB, its dependencies $((closure_kb - lib_kb)) kB)"
[[ " $closure_pkgs " != *opencv* ]] || fail "OpenCV is in libkiro2's closure: $closure_pkgs"
[ "$closure_kb" -le $((60 * 1024)) ] || fail "libkiro2's closure exceeds 60 MB: $closure_pkgs"
closure=$(deb_closure "$dev_deb" "$lib_deb") || fail "libkiro-dev's dependencies cannot be satisfied"
read -r closure_kb closure_pkgs <<<"$closure"
echo "closure of libkiro-dev: $((closure_kb / 1024)) MB ($(wc -w <<<"$closure_pkgs") packages)"
[[ " $closure_pkgs " != *opencv* ]] || fail "OpenCV is in libkiro-dev's closure: $closure_pkgs"
# A CI job that wants only the fakes gets no OpenCV (nor GDAL and the rest it pulls in).
closure=$(deb_closure "$fakes_deb" "$lib_deb") || fail "kiro-fakes' dependencies cannot be satisfied"
read -r closure_kb closure_pkgs <<<"$closure"
echo "closure of kiro-fakes: $((closure_kb / 1024)) MB ($(wc -w <<<"$closure_pkgs") packages)"
[[ "$(dpkg-deb -f "$fakes_deb" Depends)" != *opencv* ]] || fail "kiro-fakes depends on OpenCV: $(dpkg-deb -f "$fakes_deb" Depends)"
[[ " $closure_pkgs " != *opencv* ]] || fail "OpenCV is in kiro-fakes' closure: $closure_pkgs"

step "examples against the packages' contents (system-style root)"
debroot="$work/debroot"
for d in "$lib_deb" "$dev_deb" "$tools_deb" "$fakes_deb"; do dpkg -x "$d" "$debroot"; done
build_examples debroot "$debroot/usr"
run_examples debroot "$debroot/usr"

# ---- 4. pkg-config ----------------------------------------------------------------------------------
# pc_example <name> <pkg-config dir> <library dir>: print_versions built with plain flags and kiro.pc;
# outside the loader's default directories it runs with LD_LIBRARY_PATH, as README says.
pc_example() {
  step "pkg-config build of print_versions against $1"
  PKG_CONFIG_PATH="$2" pkg-config --exists --print-errors kiro
  # shellcheck disable=SC2046
  g++ -std=c++17 -Wall -Wextra -Werror -o "$work/print_versions_$1" "$work/examples/print_versions.cpp" \
    $(PKG_CONFIG_PATH="$2" pkg-config --cflags --libs kiro)
  start_fake "$debroot/usr/bin/kiro-fake-controller" "$work/examples/scenarios/print_versions.json"
  LD_LIBRARY_PATH="$3" "$work/print_versions_$1" 127.0.0.1 "$port" >"$work/pc-$1.out" 2>&1 \
    || { cat "$work/pc-$1.out"; fail "the pkg-config build against $1 failed to run"; }
  expect "$work/pc-$1.out" '^base \(Morla\) version: 4\.2\.0-example$'
  stop_fake
}
pc_example debroot "$debroot/usr/$libdir/pkgconfig" "$debroot/usr/$libdir"

# ---- 5. API reference -----------------------------------------------------------------------------
step "API reference"
"$root/scripts/docs.sh" "$root/build/docs"
echo "package check passed"
