#!/bin/sh
# Makes the wine prefix the Windows tests run in (a folder of the build tree,
# never the user's ~/.wine), as wine makes one on a first run, and gives it
# Tahoma from fonts-wine: a new prefix has none.
#   prefix.sh WINE WINESERVER PREFIX
set -eu
wine=$1 wineserver=$2 prefix=$3
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
started=$(date +%s)
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  "$wine" wineboot -i >/dev/null 2>&1
fi
"$wineserver" -w
set -- /usr/share/wine/fonts/tahoma*.ttf
if [ ! -f "$1" ]; then
  echo "no Tahoma in /usr/share/wine/fonts: install the Debian package fonts-wine" >&2
  exit 1
fi
cp "$@" "$prefix/drive_c/windows/Fonts/"
echo "wine prefix $prefix ready in $(($(date +%s) - started)) s"
