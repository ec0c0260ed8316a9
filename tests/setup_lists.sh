#!/usr/bin/env bash
# scripts/setup's lists: debian/control read as dpkg writes it (continued
# lines, alternatives, versions, architectures, build profiles, substitutions)
# and scripts/packages.txt's sections and releases, on a copy of the script
# with a control file and a list of its own; and, on this tree, the packages
# of the autopkgtest that ctest runs are among those scripts/test installs.
#   tests/setup_lists.sh <the source folder> <a scratch folder>
set -uo pipefail
source_dir=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/scripts" "$scratch/debian"
cp "$source_dir/scripts/setup" "$scratch/scripts/setup"
release=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")

cat >"$scratch/debian/control" <<'CONTROL'
Source: fixture
Build-Depends: debhelper-compat (= 13),
               cmake (>= 3.25), ninja-build,
# a comment: Depends: not-a-package
 qt6-base-dev [linux-any] | qt6-base-dev-other,
               libgtest-dev <!nocheck>,
               python3:native,
Build-Depends-Indep: doc-tool
Standards-Version: 4.6.2

Package: fixture
Depends: qt6-qpa-plugins, ${misc:Depends},
 ${shlibs:Depends}
Recommends: not-installed
Description: a Depends: in a description
 Depends: neither
CONTROL
{
  printf '# a comment\n[game]\ng++\n\n[tests]\n# xvfb-run\nxvfb\nlibgtest-dev\n'
  [[ -n $release ]] && printf '[tests %s]\nthis-release\n' "$release"
  printf '[tests no-such-release]\nnot-this-release\n[web]\ncmake\nemscripten\n[windows]\n[roots]\ndebootstrap\n'
} >"$scratch/scripts/packages.txt"
this_release=${release:+ this-release}

failures=0
check() { # check <section> <the list it should print>
  local got
  got=$("$scratch/scripts/setup" --list "$1" 2>&1)
  if [[ $got != "$2" ]]; then
    echo "FAIL: scripts/setup --list $1"
    echo "  want: $2"
    echo "  got:  $got"
    failures=$((failures + 1))
  fi
}
check game "cmake ninja-build qt6-base-dev python3 doc-tool qt6-qpa-plugins g++"
check tests "libgtest-dev xvfb$this_release"
check web "cmake emscripten"
check windows ""
check roots "debootstrap"
check all "cmake ninja-build qt6-base-dev libgtest-dev python3 doc-tool qt6-qpa-plugins g++ xvfb$this_release emscripten"
if "$scratch/scripts/setup" --list nosuch >/dev/null 2>&1; then
  echo "FAIL: scripts/setup --list nosuch succeeded"
  failures=$((failures + 1))
fi

# ctest runs debian/tests/start-and-click against the built game.
all=" $("$source_dir/scripts/setup" --list all) "
for package in $(sed -n 's/^Depends://p' "$source_dir/debian/tests/control" | tr ',' ' '); do
  if [[ $package != brikato && $all != *" $package "* ]]; then
    echo "FAIL: $package, which debian/tests/control depends on, is not among scripts/setup's packages"
    failures=$((failures + 1))
  fi
done
((failures == 0)) && echo "scripts/setup's lists: as debian/control and scripts/packages.txt say"
exit $((failures > 0))
