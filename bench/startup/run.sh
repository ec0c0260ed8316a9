#!/usr/bin/env bash
# Start-up and click figures of the game against a bare Qt window with the
# same widgets and a bare Xlib window, measured in one go on a private Xvfb
# with no window manager. Builds nothing: build the release preset first
# (cmake --preset release && cmake --build --preset release).
#
#   bench/startup/run.sh [build dir]          (default: build/release)
#   RUNS=41 CLICKS=41 SETTLE_MS=300 bench/startup/run.sh
#
# Launches are interleaved (game, bare Qt, bare Xlib, game, ...) so that a
# change in the machine's load falls on all three alike.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$top/build/release}" && pwd)
runs=${RUNS:-41}
clicks=${CLICKS:-41}
settle=${SETTLE_MS:-300}

probe=$build/bench/startup/x_launch_probe
game=$build/app/brikato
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

work=$(mktemp -d)
xvfb_pid=
cleanup() {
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

names=(brikato bare_qt bare_xlib)
declare -A binary=([brikato]=$game [bare_qt]=$bare_qt [bare_xlib]=$bare_x)

probe() { # probe arguments...; the programs' own messages go to a log
  if ! "$probe" "$@" >"$work/out" 2>>"$work/programs.log"; then
    echo "run.sh: x_launch_probe $* failed:" >&2
    tail -n 20 "$work/programs.log" >&2
    exit 1
  fi
  cat "$work/out"
}
launch() { # name -> one "run" line
  probe --runs 1 --settle-ms "$settle" -- "${binary[$1]}" | grep '^run [0-9]'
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

echo "Xvfb :$display 1280x1024x24, no window manager; $runs interleaved launches each, settle $settle ms"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-12s %10s %16s %15s %13s %8s\n' program "map (ms)" "last paint (ms)" "peak RSS (MiB)" "CPU (ms)" window
for name in "${names[@]}"; do
  printf '%-12s %10.2f %16.2f %15.2f %13.2f %8s\n' "$name" "${map[$name]}" "${paint[$name]}" "${rss[$name]}" \
    "${cpu[$name]}" "$(awk '{ print $14 }' "$work/$name.runs" | sort | uniq -c | sort -rn | awk 'NR == 1 { print $2 }')"
done
echo "(medians; CPU is the program's CPU time up to the settled window, steadier than the times on a busy machine)"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "within" : "OVER") }'; }
r_map=$(ratio "${map[brikato]}" "${map[bare_qt]}")
r_paint=$(ratio "${paint[brikato]}" "${paint[bare_qt]}")
r_rss=$(ratio "${rss[brikato]}" "${rss[bare_qt]}")
echo
echo "brikato / bare Qt window (medians of the same run):"
printf '  map         %s  (%s target 1.10)\n' "$r_map" "$(verdict "$r_map" 1.10)"
printf '  last paint  %s  (%s target 1.05)\n' "$r_paint" "$(verdict "$r_paint" 1.05)"
printf '  peak RSS    %s  (%s target 1.05)\n' "$r_rss" "$(verdict "$r_rss" 1.05)"
printf '  CPU time    %s\n' "$(ratio "${cpu[brikato]}" "${cpu[bare_qt]}")"
printf 'click to last paint (brikato, B1 and back): median %.3f ms over %d clicks (%s target 5 ms)\n' \
  "$click_median" "$click_count" "$(verdict "$click_median" 5)"
