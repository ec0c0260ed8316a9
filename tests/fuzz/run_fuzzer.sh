#!/usr/bin/env bash
# Runs the core fuzzer, leaving the source tree as it is:
#   run_fuzzer.sh FUZZER SEEDS REGRESSIONS WORKDIR [libFuzzer option...]
# First every input in REGRESSIONS is replayed once, then the fuzzer runs over
# a fresh copy of SEEDS in WORKDIR/corpus. Findings go to WORKDIR/findings/;
# any finding fails the run.
set -euo pipefail
fuzzer=$1 seeds=$2 regressions=$3 work=$4
shift 4

if [[ ! -x $fuzzer ]]; then
  echo "run_fuzzer: no fuzzer at $fuzzer" >&2
  exit 1
fi
if [[ ! -d $seeds ]]; then
  echo "run_fuzzer: no seed corpus at $seeds" >&2
  exit 1
fi

rm -rf "$work/corpus" "$work/findings"
mkdir -p "$work/findings"
cp -R "$seeds" "$work/corpus"

shopt -s nullglob
replay=("$regressions"/*)
if ((${#replay[@]})); then
  echo "== Replaying ${#replay[@]} earlier finding(s) =="
  "$fuzzer" -artifact_prefix="$work/findings/" "$@" "${replay[@]}"
fi

echo "== Fuzzing =="
exec "$fuzzer" -artifact_prefix="$work/findings/" -print_final_stats=1 "$@" "$work/corpus"
