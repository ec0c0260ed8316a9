#!/usr/bin/env bash
# Start-up and click figures of the game against a bare Qt window with the
# same widgets, a bare Xlib window and, where it is installed, sgt Fifteen
# (GTK 3, Debian's sgt-puzzles), measured in one go on a private Xvfb with no
# window manager. Builds nothing: build the release preset first
# (cmake --preset release && cmake --build --preset release).
#
#   bench/startup/run.sh [build dir]          (default: build/release)
#   RUNS=41 CLICKS=41 SETTLE_MS=300 DESKTOP=1 GNOME=1 BEFORE=path/to/brikato bench/startup/run.sh
#
# Settings, each a run of every program:
# - plain: this machine's fonts and environment;
# - gnome (GNOME=0 leaves it out): the same under a GNOME session's
#   XDG_CURRENT_DESKTOP, where Qt loads its GTK 3 platform theme if
#   qt6-gtk-platformtheme is installed;
# - desktop-like (DESKTOP=0 leaves it out): Debian's extra Qt image plugins
#   (qt6-image-formats-plugins, which must be installed) and a large font set,
#   Noto's fonts-noto-core and fonts-noto-extra, about 1 900 font entries.
#   The fonts are not installed: the first run fetches the two packages with
#   apt-get download and unpacks them into the build tree, where only a
#   fontconfig configuration of the benchmark's own (FONTCONFIG_FILE) sees
#   them, so the machine's own fonts stay as they are. On a machine whose
#   desktop fonts are installed, the plain run is the desktop's.
# BEFORE names another build of the game (an earlier commit's) to pair with.
#
# Launches are interleaved (each program in each setting, then again) so that
# a change in the machine's load falls on all of them alike.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$top/build/release}" && pwd)
runs=${RUNS:-41}
clicks=${CLICKS:-41}
settle=${SETTLE_MS:-300}
desktop=${DESKTOP:-1}
gnome=${GNOME:-1}
sgt=${SGT_FIFTEEN:-/usr/games/sgt-fifteen}
before=${BEFORE:-}

probe=$build/bench/startup/x_launch_probe
game=$build/qt/brikato
bare_qt=$build/bench/startup/bare_qt_window
bare_x=$build/bench/startup/bare_xlib_window
for f in "$probe" "$game" "$bare_qt" "$bare_x"; do
  if [[ ! -x $f ]]; then
    echo "run.sh: $f is missing; build it first: cmake --preset release && cmake --build --preset release" >&2
    exit 1
  fi
done
if ! command -v Xvfb >/dev/null; then
  echo "run.sh: Xvfb is not installed (Debian package xvfb; see scripts/packages.txt)" >&2
  exit 1
fi

# The desktop-like run's fonts: unpacked once, with their fontconfig cache
# beside them, and kept for the next runs.
fonts=$build/bench/startup/desktop-fonts
fonts_conf=$fonts/fonts.conf
if ((desktop)); then
  if [[ $(dpkg-query -W -f='${Status}' qt6-image-formats-plugins 2>/dev/null) != "install ok installed" ]]; then
    echo "run.sh: the desktop-like run needs Qt's extra image plugins (Debian package qt6-image-formats-plugins; see scripts/packages.txt), or DESKTOP=0" >&2
    exit 1
  fi
  for tool in fc-cache fc-list; do
    if ! command -v "$tool" >/dev/null; then
      echo "run.sh: $tool is not installed (Debian package fontconfig; see scripts/packages.txt)" >&2
      exit 1
    fi
  done
  if [[ ! -f $fonts/unpacked ]]; then
    echo "run.sh: fetching fonts-noto-core and fonts-noto-extra (85 MB) into $fonts; they are not installed" >&2
    rm -rf "$fonts"
    mkdir -p "$fonts/debs"
    if ! (cd "$fonts/debs" && apt-get download -q fonts-noto-core fonts-noto-extra) >&2; then
      echo "run.sh: apt-get could not fetch the fonts; DESKTOP=0 leaves the desktop-like run out" >&2
      exit 1
    fi
    for deb in "$fonts"/debs/*.deb; do dpkg-deb -x "$deb" "$fonts/root"; done
    rm -rf "$fonts/debs"
    touch "$fonts/unpacked"
  fi
  # The machine's own configuration and fonts, and Noto's; the benchmark's
  # own cache comes first, so fontconfig writes there.
  cat >"$fonts_conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$fonts/cache</cachedir>
  <include>/etc/fonts/fonts.conf</include>
  <dir>$fonts/root/usr/share/fonts</dir>
</fontconfig>
EOF
  # As on a desktop, whose font caches are made as the fonts are installed.
  FONTCONFIG_FILE=$fonts_conf fc-cache
fi

work=$(mktemp -d)
xvfb_pid=
bus_pid=
cleanup() {
  [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb picks a free display and writes its number to fd 3 once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 500); do
  [[ $(cat "$work/display") == *[0-9]* ]] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "run.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.02
done
display=$(tr -dc 0-9 <"$work/display")
if [[ -z $display ]]; then
  echo "run.sh: Xvfb gave no display number within 10 s" >&2
  exit 1
fi
export DISPLAY=:$display
export QT_QPA_PLATFORM=xcb
# As on a desktop session; Qt complains on every start without it.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# A session bus, as a desktop session has one: without it GTK (sgt Fifteen,
# Qt's GTK 3 platform theme) and Qt's accessibility look for one in vain.
if command -v dbus-daemon >/dev/null; then
  bus_address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/bus.pid")
  bus_pid=$(cat "$work/bus.pid")
  export DBUS_SESSION_BUS_ADDRESS=$bus_address
else
  echo "run.sh: dbus-daemon is not installed (Debian package dbus-daemon): measured without a session bus" >&2
fi

# An input method of the desktop's would weigh on every Qt program alike;
# the figures are taken without one.
unset QT_IM_MODULE

programs=(brikato bare_qt bare_xlib)
declare -A binary=([brikato]=$game [bare_qt]=$bare_qt [bare_xlib]=$bare_x)
if [[ -x $sgt ]]; then
  programs+=(sgt_fifteen)
  binary[sgt_fifteen]=$sgt
else
  echo "run.sh: $sgt is not installed (Debian package sgt-puzzles): measured without sgt Fifteen" >&2
fi
if [[ -n $before ]]; then
  programs+=(before)
  binary[before]=$before
fi
settings=(plain)
((gnome)) && settings+=(gnome)
((desktop)) && settings+=(desktop)
names=()
for setting in "${settings[@]}"; do
  for program in "${programs[@]}"; do names+=("$setting.$program"); done
done

probe() { # probe arguments...; the programs' own messages go to a log
  if ! "$probe" "$@" >"$work/out" 2>>"$work/programs.log"; then
    echo "run.sh: x_launch_probe $* failed:" >&2
    tail -n 20 "$work/programs.log" >&2
    exit 1
  fi
  cat "$work/out"
}
launch() { # setting.program -> one "run" line
  local setting=${1%%.*} program=${1#*.}
  if [[ $setting == desktop ]]; then
    FONTCONFIG_FILE=$fonts_conf probe --runs 1 --settle-ms "$settle" -- "${binary[$program]}" | grep '^run [0-9]'
  elif [[ $setting == gnome ]]; then
    XDG_CURRENT_DESKTOP=GNOME probe --runs 1 --settle-ms "$settle" -- "${binary[$program]}" | grep '^run [0-9]'
  else
    probe --runs 1 --settle-ms "$settle" -- "${binary[$program]}" | grep '^run [0-9]'
  fi
}

# One unrecorded launch each: the first one reads the files from disk.
for name in "${names[@]}"; do launch "$name" >/dev/null; done
for ((i = 1; i <= runs; i++)); do
  for name in "${names[@]}"; do launch "$name" >>"$work/$name.runs"; done
done
# B1 (its centre at 108,54 points) slides left into the empty top-left cell
# (84,54 points) and back: 144,72 and 112,72 pixels at 96 dpi.
probe --runs 1 --settle-ms "$settle" --click 144,72 --click 112,72 --clicks "$clicks" -- "$game" |
  grep '^click [0-9]' >"$work/clicks"

median() { # file field
  awk -v f="$2" '{ print $f }' "$1" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
declare -A map paint rss cpu
for name in "${names[@]}"; do
  map[$name]=$(median "$work/$name.runs" 4)
  paint[$name]=$(median "$work/$name.runs" 6)
  cpu[$name]=$(median "$work/$name.runs" 10)
  rss[$name]=$(awk -v k="$(median "$work/$name.runs" 8)" 'BEGIN { print k / 1024 }')
done
click_median=$(median "$work/clicks" 6)
click_count=$(wc -l <"$work/clicks")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "within" : "OVER") }'; }
echo "Xvfb :$display 1280x1024x24, no window manager; $runs interleaved launches each, settle $settle ms"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg);" \
  "$(find /usr/lib/*/qt6/plugins/imageformats -name '*.so' 2>/dev/null | wc -l) Qt image-format plugins installed"
for setting in "${settings[@]}"; do
  echo
  case $setting in
    plain) echo "plain: the machine's own fonts ($(fc-list 2>/dev/null | wc -l) font entries)" ;;
    gnome) echo "gnome: the same, with XDG_CURRENT_DESKTOP=GNOME" \
      "($(find /usr/lib/*/qt6/plugins/platformthemes -name '*.so' 2>/dev/null | wc -l) Qt platform-theme plugins installed)" ;;
    desktop) echo "desktop-like: the machine's own fonts and Noto's ($(FONTCONFIG_FILE=$fonts_conf fc-list | wc -l) font entries)" ;;
  esac
  printf '%-12s %10s %16s %15s %13s %8s\n' program "map (ms)" "last paint (ms)" "peak RSS (MiB)" "CPU (ms)" window
  for program in "${programs[@]}"; do
    name=$setting.$program
    printf '%-12s %10.2f %16.2f %15.2f %13.2f %8s\n' "$program" "${map[$name]}" "${paint[$name]}" "${rss[$name]}" \
      "${cpu[$name]}" "$(awk '{ print $14 }' "$work/$name.runs" | sort | uniq -c | sort -rn | awk 'NR == 1 { print $2 }')"
  done
  r_map=$(ratio "${map[$setting.brikato]}" "${map[$setting.bare_qt]}")
  r_paint=$(ratio "${paint[$setting.brikato]}" "${paint[$setting.bare_qt]}")
  r_rss=$(ratio "${rss[$setting.brikato]}" "${rss[$setting.bare_qt]}")
  echo "brikato / bare Qt window (medians of the same run):"
  printf '  map         %s\n' "$r_map"
  printf '  last paint  %s  (%s target 0.60)\n' "$r_paint" "$(verdict "$r_paint" 0.60)"
  printf '  peak RSS    %s  (%s target 0.80)\n' "$r_rss" "$(verdict "$r_rss" 0.80)"
  printf '  CPU time    %s\n' "$(ratio "${cpu[$setting.brikato]}" "${cpu[$setting.bare_qt]}")"
  if [[ -n ${binary[sgt_fifteen]:-} ]]; then
    r_sgt=$(ratio "${paint[$setting.brikato]}" "${paint[$setting.sgt_fifteen]}")
    echo "brikato / sgt Fifteen:"
    printf '  last paint  %s  (%s target 0.70)\n' "$r_sgt" "$(verdict "$r_sgt" 0.70)"
    printf '  peak RSS    %s\n' "$(ratio "${rss[$setting.brikato]}" "${rss[$setting.sgt_fifteen]}")"
  fi
  if [[ -n $before ]]; then
    r_before=$(ratio "${paint[$setting.brikato]}" "${paint[$setting.before]}")
    echo "brikato / before ($before):"
    printf '  last paint  %s  (%s target 1.00)\n' "$r_before" "$(verdict "$r_before" 1.00)"
    printf '  peak RSS    %s\n' "$(ratio "${rss[$setting.brikato]}" "${rss[$setting.before]}")"
    printf '  CPU time    %s\n' "$(ratio "${cpu[$setting.brikato]}" "${cpu[$setting.before]}")"
  fi
done
echo
echo "(medians; CPU is the program's CPU time up to the settled window, steadier than the times on a busy machine)"
printf 'click to last paint (brikato, plain, B1 and back): median %.3f ms over %d clicks (%s target 5 ms)\n' \
  "$click_median" "$click_count" "$(verdict "$click_median" 5)"
