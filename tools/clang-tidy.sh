#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the program's and the loader's sources, on the
# compile commands of a build folder; exits non-zero when anything is found.
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
[ -n "$tidy" ] || { echo "clang-tidy is not installed (apt-get install clang-tidy)" >&2; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "$build/compile_commands.json: build first" >&2; exit 1; }
cd "$top"
# One file per run, as many at once as there are cores; the quiet output holds only findings.
find src tools -name '*.cpp' -not -path '*/node_modules/*' -print0 |
  xargs -0 -P "$(nproc)" -n 1 "$tidy" -p "$build" --quiet 2>/dev/null >"$build/clang-tidy.log" ||
  true
cat "$build/clang-tidy.log"
if grep -q 'error:\|warning:' "$build/clang-tidy.log"; then
  echo "clang-tidy found the problems above (also in $build/clang-tidy.log)" >&2
  exit 1
fi
echo "clang-tidy: no findings"
