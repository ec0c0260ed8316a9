#!/usr/bin/env bash
# scripts/package and the nocheck build profile: with DEB_BUILD_OPTIONS=nocheck
# (or DEB_BUILD_PROFILES=nocheck) the Build-Depends are checked, installed
# and built against with the profile, so that those marked <!nocheck> are
# left out; without it, with none. Run on a copy of the script, with
# stand-ins for apt-get, sudo and dpkg's tools that write down how they were
# called (and what the build saw in its environment).
#   tests/package_script.sh <the source folder> <a scratch folder>
set -uo pipefail
source_dir=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/tree/scripts" "$scratch/bin"
cp "$source_dir/scripts/package" "$scratch/tree/scripts/package"
calls=$scratch/calls
stub() {
  printf '#!/bin/sh\necho %s "$@" >>"%s"\n%s\n' "$1" "$calls" "${2:-}" >"$scratch/bin/$1"
  chmod +x "$scratch/bin/$1"
}
stub apt-get
stub sudo 'exec "$@"'
stub dpkg-checkbuilddeps 'exit 1' # nothing installed yet
stub dpkg-buildpackage 'echo "  options [$DEB_BUILD_OPTIONS] profiles [$DEB_BUILD_PROFILES]" >>"'"$calls"'"'
stub dpkg-parsechangelog 'echo 1.0.0'
stub dpkg-architecture 'echo amd64'

failures=0
# check <name> <expected calls, one a line> [VAR=value...]
check() {
  local name=$1 want=$2
  shift 2
  : >"$calls"
  local status=0
  env -u DEB_BUILD_OPTIONS -u DEB_BUILD_PROFILES PATH="$scratch/bin:$PATH" "$@" \
    "$scratch/tree/scripts/package" >"$scratch/out" 2>&1 || status=$?
  local got
  got=$(sed 's/^sudo //' "$calls")
  if ((status != 0)) || [[ $got != "$want" ]]; then
    failures=$((failures + 1))
    printf 'FAILED: %s (exit status %s)\n  ran:\n%s\n  expected:\n%s\n  output:\n%s\n' \
      "$name" "$status" "$got" "$want" "$(cat "$scratch/out")"
  else
    echo "ok: $name"
  fi
}

# run <what the apt-get and dpkg calls add> <the build's DEB_BUILD_OPTIONS> <its DEB_BUILD_PROFILES>
run() {
  local p=$1
  # Under sudo or not, the same calls: the stand-in sudo is dropped from the record.
  printf '%s\n' "dpkg-checkbuilddeps$p" "apt-get update -qq" \
    "apt-get install -y -qq --no-install-recommends dpkg-dev" \
    "apt-get build-dep -y -qq --no-install-recommends$p ./" \
    "dpkg-buildpackage -b -us -uc$p" "  options [$2] profiles [$3]" \
    "dpkg-parsechangelog -S Version" "dpkg-architecture -q DEB_HOST_ARCH"
}

check "tests on: every Build-Depends" "$(run "" "" "")"
check "DEB_BUILD_OPTIONS=nocheck: the nocheck profile too" "$(run " -Pnocheck" "nocheck" "nocheck")" \
  DEB_BUILD_OPTIONS=nocheck
check "nocheck among other options" "$(run " -Pnocheck" "parallel=4 nocheck" "nocheck")" \
  "DEB_BUILD_OPTIONS=parallel=4 nocheck"
check "the nocheck profile alone: the option too" "$(run " -Pnocheck" "nocheck" "nocheck")" \
  DEB_BUILD_PROFILES=nocheck
check "another profile kept beside nocheck" "$(run " -Pnocheck" "nocheck" "noudeb nocheck")" \
  DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=noudeb
check "an option that only contains the word" "$(run "" "nochecks" "")" DEB_BUILD_OPTIONS=nochecks

((failures == 0)) || { echo "$failures case(s) failed"; exit 1; }
