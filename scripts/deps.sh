#!/usr/bin/env bash
# Installs the Debian packages that are missing.
#   deps.sh run     what building and running the program needs
#   deps.sh test    what building and running the tests needs
#   deps.sh bench   the tests' set and Google Benchmark
set -euo pipefail

BUILD=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev
  libsqlite3-dev libsodium-dev libxlsxwriter-dev
  fonts-nanum
)
case "${1:-run}" in
  run)   PACKAGES=("${BUILD[@]}" gvfs gvfs-backends libglib2.0-bin xdg-utils) ;;
  test)  PACKAGES=("${BUILD[@]}" unzip poppler-utils) ;;
  bench) PACKAGES=("${BUILD[@]}" unzip poppler-utils libbenchmark-dev) ;;
  *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "설치할 패키지: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
