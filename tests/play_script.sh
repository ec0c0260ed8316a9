#!/usr/bin/env bash
# scripts/play without a display: it says so in one line before it installs
# or builds anything, and --build-only installs and builds all the same. Run
# on a copy of the script whose scripts/setup, cmake and game are stand-ins
# that write down how they were called.
#   tests/play_script.sh <the source folder> <a scratch folder>
set -uo pipefail
source_dir=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/tree/scripts" "$scratch/bin"
cp "$source_dir/scripts/play" "$scratch/tree/scripts/play"
calls=$scratch/calls
cat >"$scratch/tree/scripts/setup" <<EOF
#!/bin/sh
echo "setup \$*" >>"$calls"
EOF
# The build's stand-in leaves a stand-in game where the build puts the game.
cat >"$scratch/bin/cmake" <<EOF
#!/bin/sh
echo "cmake \$*" >>"$calls"
mkdir -p build/game/qt
printf '#!/bin/sh\necho "game \$*" >>"$calls"\n' >build/game/qt/brikato
chmod +x build/game/qt/brikato
EOF
chmod +x "$scratch/tree/scripts/setup" "$scratch/bin/cmake"

failures=0
# check <name> <status> <calls, one a line> <stderr's regex> <stdout's regex> [VAR=value...] -- [argument...]
# (the regexes are bash's, matched against the whole output)
check() {
  local name=$1 want_status=$2 want_calls=$3 err_re=$4 out_re=$5
  shift 5
  local env=()
  while [[ $1 != -- ]]; do env+=("$1"); shift; done
  shift
  : >"$calls"
  rm -rf "$scratch/tree/build"
  local status=0
  (cd "$scratch" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$scratch/bin:$PATH" "${env[@]}" \
    tree/scripts/play "$@" >"$scratch/out" 2>"$scratch/err") || status=$?
  local got_calls
  got_calls=$(cat "$calls")
  local problems=()
  ((status == want_status)) || problems+=("exit status $status, not $want_status")
  [[ $got_calls == "$want_calls" ]] || problems+=("ran [$got_calls], not [$want_calls]")
  local err out
  err=$(cat "$scratch/err"; echo .)
  out=$(cat "$scratch/out"; echo .)
  [[ ${err%.} =~ $err_re ]] || problems+=("stderr [${err%.}] does not match /$err_re/")
  [[ ${out%.} =~ $out_re ]] || problems+=("stdout [${out%.}] does not match /$out_re/")
  if ((${#problems[@]})); then
    failures=$((failures + 1))
    echo "FAILED: $name:"
    printf '  %s\n' "${problems[@]}"
  else
    echo "ok: $name"
  fi
}

built=$'setup game\ncmake --preset game\ncmake --build --preset game'
no_display_line=$'^scripts/play: no display here [^\n]*--build-only[^\n]*\n$'
check "no display: one line, nothing installed or built" 1 "" "$no_display_line" '^$' --
check "no display, with the game's arguments" 1 "" "$no_display_line" '^$' -- -style fusion
check "no display, --build-only: installed and built, not started" 0 "$built" '^$' \
  $'The game: [^\n]*/build/game/qt/brikato\n$' -- --build-only
check "--help: the usage, nothing run" 0 "" '^$' '^Usage: scripts/play \[--build-only\].*--build-only' -- --help
check "a display: built and started with the game's arguments" 0 "$built"$'\ngame -style fusion' '^$' '' \
  DISPLAY=:97 -- -style fusion
check "a Wayland display alone" 0 "$built"$'\ngame ' '^$' '' WAYLAND_DISPLAY=wayland-9 --
check "a platform chosen: the game decides" 0 "$built"$'\ngame ' '^$' '' QT_QPA_PLATFORM=offscreen --
check "after --, the game's own --help" 0 "$built"$'\ngame --help' '^$' '' DISPLAY=:97 -- -- --help
check "--build-only with a display: not started either" 0 "$built" '^$' 'The game: ' DISPLAY=:97 -- --build-only

((failures == 0)) || { echo "$failures case(s) failed"; exit 1; }
