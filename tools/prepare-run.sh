#!/usr/bin/env bash
# Prepares a working directory for the program: the help file, and — only where the user has
# none yet — the printer port map and the shipped master data. Never overwrites user data.
set -euo pipefail
build=${1:-build}
dir=${2:-run}
top=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$dir"
# The help file is the program's own text, so a newer build refreshes it.
cp -u "$top/share/ZORVANTE.HLP" "$dir/ZORVANTE.HLP"

if [ -f "$top/share/PORTS.MAP" ] && [ ! -e "$dir/PORTS.MAP" ]; then
  cp "$top/share/PORTS.MAP" "$dir/PORTS.MAP"
fi

# The travel guide and the distance table, built from the shipped seeds on first use.
loader="$build/zorvante-master"
if [ -x "$loader" ] && [ -d "$top/share/master" ]; then
  if [ ! -e "$dir/CITY.DAT" ] && [ ! -e "$dir/MILEAGE.DAT" ]; then
    # Built aside and moved in whole, so an interrupted build leaves no half-filled file.
    staging=$(mktemp -d "$dir/.master.XXXXXX")
    trap 'rm -rf "$staging"' EXIT
    "$loader" "$top/share/master" "$staging"
    mv "$staging/CITY.DAT" "$dir/CITY.DAT"
    mv "$staging/MILEAGE.DAT" "$dir/MILEAGE.DAT"
  fi
fi
