#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Runs apt-get update once, and only when something is missing.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build make pkg-config ccache mold lld
  protobuf-compiler libprotobuf-dev
  zlib1g-dev libdeflate-dev liblzf-dev libjemalloc-dev
  liblua5.4-dev
  nlohmann-json3-dev libpugixml-dev
  nettle-dev libssl-dev libicu-dev
  libasio-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  golang-go golang-github-xtaci-kcp-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
