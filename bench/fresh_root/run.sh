#!/usr/bin/env bash
# scripts/play on fresh Debian 12 roots, as a newcomer meets it: the packages
# it installs, their installed size, the disk it takes, the time to the open
# window and the time to it again, with nothing changed. Also what the
# Debian package's Build-Depends add to such a root, with and without the
# nocheck build profile. Needs root, debootstrap, Xvfb and xdotool, and the
# Debian mirror (every run downloads its packages afresh).
#
#   bench/fresh_root/run.sh WORKDIR [RUNS]      (RUNS default 2)
#   VARIANT=minbase MIRROR=http://deb.debian.org/debian CMAKE_BUILD_PARALLEL_LEVEL=4 ...
#
# The base root is debootstrapped once into WORKDIR/base (debootstrap's
# VARIANT, minbase by default; its downloaded archives are then removed, as
# on a machine that has been set up), and each run copies it anew. The
# source is the work tree's committed HEAD (git archive). The window is on
# an Xvfb of the host's, whose socket is bound into the root; the game runs
# in the root as root (so no sudo), and is stopped once its window shows.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
if (($# < 1)); then
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
  exit 2
fi
work=$(mkdir -p "$1" && cd "$1" && pwd)
runs=${2:-2}
variant=${VARIANT:-minbase}
mirror=${MIRROR:-http://deb.debian.org/debian}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
((EUID == 0)) || { echo "run.sh: needs root (debootstrap, chroot)" >&2; exit 1; }
for tool in debootstrap Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is not installed" >&2; exit 1; }
done

base=$work/base
if [[ ! -x $base/usr/bin/apt-get ]]; then
  rm -rf "$base"
  debootstrap --variant="$variant" bookworm "$base" "$mirror" >"$work/debootstrap.log"
  chroot "$base" apt-get clean
fi

src=$work/source
rm -rf "$src" && mkdir -p "$src"
git -C "$top" archive HEAD | tar -x -C "$src"
commit=$(git -C "$top" rev-parse --short HEAD)

# A private X server on the host; its socket folder is bound into each root.
Xvfb -displayfd 1 -nolisten tcp -screen 0 1280x1024x24 >"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
display=:$(head -1 "$work/display")

mounted=()
cleanup() {
  local m
  for ((m = ${#mounted[@]} - 1; m >= 0; m--)); do umount -l "${mounted[m]}" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
enter() {
  local root=$1 m
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mkdir -p "$root/tmp/.X11-unix"
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  for m in /dev /dev/pts /tmp/.X11-unix; do
    mount --bind "$m" "$root$m" && mounted+=("$root$m")
  done
}
leave() {
  local m
  for ((m = ${#mounted[@]} - 1; m >= 0; m--)); do umount -l "${mounted[m]}"; done
  mounted=()
}
in_root() { chroot "$1" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  LANG=C.UTF-8 DISPLAY="$display" CMAKE_BUILD_PARALLEL_LEVEL="$jobs" "${@:2}"; }
installed() { in_root "$1" dpkg-query -W -f='${db:Status-Abbrev} ${Installed-Size}\n' | awk '$1 == "ii" { n++; kb += $2 } END { print n, kb }'; }
disk_kb() { du -sxk "$1" | cut -f1; }

# Seconds from starting scripts/play to the game's window shown, and to the
# first line of the build (the packages installed and CMake configured); the
# game is then stopped. Each line of the log is stamped with its second.
to_window() {
  local root=$1 log=$2 start pid window end build
  start=$(date +%s.%N)
  in_root "$root" /root/brikato/scripts/play 2>&1 |
    while IFS= read -r line; do printf '%s %s\n' "$(date +%s.%N)" "$line"; done >"$log" &
  pid=$!
  if ! window=$(DISPLAY=$display timeout 1800 xdotool search --sync --onlyvisible --name '^Пятнашки$' | head -1); then
    echo "run.sh: no window; see $log" >&2
    exit 1
  fi
  end=$(date +%s.%N)
  kill "$(DISPLAY=$display xdotool getwindowpid "$window")"
  wait "$pid" 2>/dev/null || true
  build=$(awk '$2 ~ /^\[1\// { print $1; exit }' "$log")
  awk -v s="$start" -v e="$end" -v b="${build:-$end}" 'BEGIN { printf "%.2f %.2f\n", e - s, b - s }' 
}

read -r base_count base_kb < <(installed "$base")
echo "commit $commit; $variant root: $base_count packages, $((base_kb / 1024)) MB installed; $(nproc) cores, $jobs build jobs"
echo "run | packages added | installed size MB | disk used MB | to the window s | of which to the build's start s | run again s | load average before"
for ((i = 1; i <= runs; i++)); do
  root=$work/root$i
  rm -rf "$root" && cp -a "$base" "$root"
  cp -a "$src" "$root/root/brikato"
  enter "$root"
  load=$(cut -d' ' -f1 /proc/loadavg)
  before=$(disk_kb "$root")
  read -r first first_build < <(to_window "$root" "$work/play$i.log")
  [[ -n $first ]] || exit 1
  read -r count kb < <(installed "$root")
  after=$(disk_kb "$root")
  read -r again _ < <(to_window "$root" "$work/play$i-again.log")
  leave
  echo "$i | $((count - base_count)) | $(((kb - base_kb) / 1024)) | $(((after - before) / 1024)) | $first | $first_build | $again | $load"
done

# The package's Build-Depends on a fresh root: what apt-get build-dep would
# install (build-essential included), with the tests and with nocheck.
root=$work/root-build-dep
rm -rf "$root" && cp -a "$base" "$root"
cp -a "$src" "$root/root/brikato"
enter "$root"
in_root "$root" apt-get update -qq
for profile in "" "-Pnocheck"; do
  n=$(in_root "$root" sh -c "cd /root/brikato && apt-get build-dep -s --no-install-recommends $profile ./" | grep -c '^Inst ')
  echo "apt-get build-dep ${profile:+$profile }./ on the fresh root: $n packages"
done
leave
rm -rf "$root"
