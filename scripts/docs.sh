#!/usr/bin/env bash
# Builds the API reference of the installed headers with Doxygen into build/docs/html (or $1/html)
# and reports how many public functions it documents. Fails on any doxygen warning (an undocumented
# member, parameter or return value, a malformed command, a broken reference); lists them from
# build/docs/warnings.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/docs}
mkdir -p "$out"
rm -f "$out/warnings.log"
# Stale XML of removed members would falsify the count.
rm -rf "$out/xml"
version=$(sed -n 's/^project(kiro_sdk VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

# Public functions (members and free functions) in doxygen's XML, each counted once although it
# is listed in its class or namespace and in its group; documented when it has any description.
count_functions() {
  local files=()
  for f in "$out"/xml/*.xml; do
    [ "$(basename "$f")" = index.xml ] || files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || { echo "0 0"; return; }
  awk '
    FNR == 1 { inFunction = 0; privateClass = 0 }
    # Public members of a private nested class are no public functions.
    /<compounddef / && /prot="private"/ { privateClass = 1 }
    /<memberdef kind="function"/ {
      inFunction = !privateClass && ($0 ~ /prot="public"/)
      id = $0; sub(/.*id="/, "", id); sub(/".*/, "", id)
      documented = 0
      next
    }
    inFunction && /<para>/ { documented = 1 }
    inFunction && /<\/memberdef>/ {
      if (!(id in seen)) { seen[id] = 1; total++; if (documented) count++ }
      inFunction = 0
    }
    END { printf "%d %d\n", count, total }' "${files[@]}"
}

status=0
KIRO_SOURCE_DIR="$root" KIRO_DOCS_OUT="$out" KIRO_VERSION="$version" doxygen "$root/docs/Doxyfile" || status=$?
read -r documented total < <(count_functions)
echo "API reference: $documented of $total public functions documented"
if [ "$status" -ne 0 ]; then
  echo "API reference: doxygen failed:"
  cat "$out/warnings.log" 2>/dev/null || true
  exit 1
fi
if [ -s "$out/warnings.log" ]; then
  cat "$out/warnings.log"
  echo "API reference: warnings"
  exit 1
fi
echo "API reference: $out/html/index.html"
