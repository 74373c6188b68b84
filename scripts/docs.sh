#!/usr/bin/env bash
# Builds the API reference of the public headers with Doxygen into build/docs/html (or $1/html).
# Fails on malformed commands and broken references; lists them from build/docs/warnings.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/docs}
mkdir -p "$out"
rm -f "$out/warnings.log"
version=$(sed -n 's/^project(kiro_sdk VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
if ! KIRO_SOURCE_DIR="$root" KIRO_DOCS_OUT="$out" KIRO_VERSION="$version" doxygen "$root/docs/Doxyfile"; then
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
