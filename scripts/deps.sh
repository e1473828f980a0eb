#!/usr/bin/env bash
# Installs the Debian packages that are missing.
#   deps.sh run     what building and running the program needs
#   deps.sh test    what building and running the tests needs
#   deps.sh bench   the tests' set and Google Benchmark
set -euo pipefail

BUILD=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-private-dev libgl-dev
  libsqlite3-dev libsodium-dev libxlsxwriter-dev libxcb1-dev
  fonts-nanum
)
case "${1:-run}" in
  run)   PACKAGES=("${BUILD[@]}" gvfs gvfs-backends libglib2.0-bin xdg-utils) ;;
  # The keyboard tests run on a desktop of their own: an X server, a window
  # manager and keys typed through the server.
  test)  PACKAGES=("${BUILD[@]}" unzip poppler-utils xvfb openbox xdotool x11-xkb-utils ibus ibus-hangul dbus-x11
                   libxcb-xfixes0-dev) ;;
  bench) PACKAGES=("${BUILD[@]}" unzip poppler-utils xvfb openbox xdotool x11-xkb-utils ibus ibus-hangul dbus-x11
                   libxcb-xfixes0-dev libbenchmark-dev libxcb-xtest0-dev) ;;
  *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

# True when another process holds one of dpkg's or apt's locks. apt takes
# them as fcntl record locks, which flock(1) does not see; perl (always there
# on Debian) tries one without waiting and lets it go at once.
lock_held() {
  local f
  for f in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock \
           /var/cache/apt/archives/lock; do
    [[ -e $f ]] || continue
    if $SUDO perl -MFcntl -e 'open(my $fh, "+<", $ARGV[0]) or exit 1;
        my $lock = pack("s s x4 q q i x4", F_WRLCK, 0, 0, 0, 0);
        exit(fcntl($fh, F_SETLK, $lock) ? 1 : 0)' "$f" 2>/dev/null; then
      return 0
    fi
  done
  return 1
}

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
  # On a fresh machine the automatic updates often hold the package manager's
  # lock: wait for it (up to ten minutes) instead of failing at once.
  LOCK_WAIT=(-o DPkg::Lock::Timeout=600)
  if lock_held; then
    echo "다른 패키지 설치(자동 업데이트 등)가 끝나기를 기다립니다 (최대 10분)..."
  fi
  $SUDO apt-get "${LOCK_WAIT[@]}" update -qq
  $SUDO apt-get "${LOCK_WAIT[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
