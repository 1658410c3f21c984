#!/usr/bin/env bash
# Runs every benchmark program of a build directory; each prints its own figures and goals.
set -uo pipefail
build=${1:-build}
status=0
for bench in "$build"/bench/*_bench "$build"/bench/*/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" || status=1
  echo
done
exit $status
