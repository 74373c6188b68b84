#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, tests, fuzzes, benchmarks, packages and documents
# with, when missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libboost-dev libboost-system-dev libboost-thread-dev libboost-filesystem-dev
  libboost-chrono-dev libboost-date-time-dev libboost-locale-dev libboost-atomic-dev
  libjsoncpp-dev libcurl4-openssl-dev libssl-dev libeigen3-dev
  libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format-14 llvm
  doxygen file dpkg-dev binutils lld lintian
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" = 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
