#!/usr/bin/env bash
# Shows the console tool's three modes on a machine without a robot: installs what is missing,
# builds the tool, the fake controller and the sample map writer (build/demo), writes a sample
# composite map, starts the fake controller on a free loopback port with the demo scenario, runs
# -i, -t <out> and -l <map> <target> <out> against it and shows what each wrote. The tool reaches
# the fake only through its loopback-only override (KIRO_TOOL_ROBOT_ADDRESS / _PORT).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"

build="$root/build/demo"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIRO_BUILD_TESTS=OFF -DKIRO_BUILD_APP=ON >/dev/null
cmake --build "$build" -j "${KIRO_JOBS:-$(nproc)}" --target locator_tool fake_controller sample_map

work=$(mktemp -d "${TMPDIR:-/tmp}/kiro-demo.XXXXXX")
fake_pid=""
cleanup() {
  if [ -n "$fake_pid" ]; then
    kill "$fake_pid" 2>/dev/null || true
    wait "$fake_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# GBK console texts are shown in UTF-8 when iconv is there.
show() {
  if command -v iconv >/dev/null 2>&1; then iconv -f GBK -t UTF-8 "$@" 2>/dev/null || cat "$@"; else cat "$@"; fi
}

echo "== sample map"
echo "Writes a composite map file with an explore grid and named target poses (positions in metres)."
"$build/app/sample_map" "$work/site.pxqr"

echo "== fake controller"
echo "Starts a fake robot controller on a free loopback port; it answers with the demo scenario's values."
"$build/tests/kiro-fake-controller" 0 "$root/scripts/demo/scenario.json" >"$work/fake.out" 2>&1 &
fake_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$work/fake.out")
  [ -n "$port" ] && break
  kill -0 "$fake_pid" 2>/dev/null || { cat "$work/fake.out"; echo "the fake controller did not start"; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "the fake controller did not report its port"; exit 1; }
echo "listening on 127.0.0.1:$port"

export KIRO_TOOL_ROBOT_ADDRESS=127.0.0.1
export KIRO_TOOL_ROBOT_PORT="$port"
tool="$build/app/locator_tool"
cd "$work"

echo
echo "== locator_tool -i"
echo "Checks the connection: prints the SDK's version and the version of the robot base beneath the"
echo "controller (\"Morla\"; not the controller's own software)."
"$tool" -i | show
if [ -e log.txt ]; then echo "./log.txt:"; show log.txt; else echo "(no ./log.txt: the connection check passed)"; fi

echo
echo "== locator_tool -t distance.txt"
echo "Samples ten laser scans and writes the mean of the smallest distance to a return ahead of the robot."
"$tool" -t distance.txt | show
echo "distance.txt: $(cat distance.txt) m (mean distance to the nearest obstacle ahead, in metres)"

echo
echo "== locator_tool -l site dock_front relocalization.txt"
echo "Uploads site.pxqr with the robot at target dock_front, relocalizes it there and measures how far the"
echo "located position lies from the target. Below: Map Position is the grid's origin in metres, Map"
echo "Resolution the cell size in metres, Map Dimension the size in cells; get_location/best_location are"
echo "x and y in metres and the localization quality (the controller's scale, higher is better); the"
echo "Chinese line is the map-localization switch (1 = on); a bare number is one round's distance to the"
echo "target and *_dis the best and final distances, all in metres."
"$tool" -l site dock_front relocalization.txt | show
echo "relocalization.txt: $(cat relocalization.txt) m (best distance between located position and target)"

echo
echo "== an unreachable robot: locator_tool -i after the fake controller stopped (its port is closed)"
echo "Shows how a failed connection is reported: on the console and in ./log.txt."
kill "$fake_pid" && wait "$fake_pid" 2>/dev/null || true
fake_pid=""
"$tool" -i | show
echo "./log.txt: $(show log.txt)"
