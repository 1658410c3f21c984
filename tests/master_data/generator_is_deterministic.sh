#!/usr/bin/env bash
# Runs the master-data generator twice and requires both outputs to equal, byte for byte, the
# committed seed files. Skips (exit 77) where Node.js or the generator's packages are missing.
set -euo pipefail

root="$1"
tool="$root/tools/master-data"
command -v node >/dev/null || { echo "node not installed: skipped"; exit 77; }
[ -d "$tool/node_modules" ] || { echo "run 'npm ci' in tools/master-data first: skipped"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for run in first second; do
  node "$tool/generate.js" "$work/$run" 2>/dev/null
  diff -r "$root/share/master" "$work/$run" --exclude=README.md >/dev/null || {
    echo "the $run run differs from share/master:"; diff -rq "$root/share/master" "$work/$run" --exclude=README.md || true
    exit 1
  }
done
echo "generator output equals share/master on two runs"
