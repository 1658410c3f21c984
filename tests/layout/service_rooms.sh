#!/bin/bash
# Checks the services' rooms: each room includes only the rooms it may use, and a room's inside
# is included by that room's own files alone. Run by ctest with the source tree as argument.
set -u
root=${1:?source tree}
services=$root/src/services
status=0

# The rooms and those each may use besides itself; the libraries in CMake link the same way.
declare -A may_use=(
  [text]=""
  [time]=""
  [terminal]="text time"
  [screen]="terminal text time"
  [records]="text"
  [printing]="time"
  [system]=""
  [files]=""
)
# Headers that only the files of their own room include.
inside_headers=(records/record_file_sqlite.h)

fail() {
  echo "$1"
  status=1
}

for entry in "$services"/*; do
  name=$(basename "$entry")
  if [[ -d $entry ]]; then
    [[ -v may_use[$name] ]] || fail "src/services/$name: a room the dependency table does not know"
  elif [[ $name != CMakeLists.txt ]]; then
    fail "src/services/$name: outside every room"
  fi
done

for room in "${!may_use[@]}"; do
  [[ -d $services/$room ]] || continue
  while IFS=: read -r file line text; do
    used=$(sed -E 's#.*"services/([^/"]+)/.*#\1#' <<<"$text")
    [[ $used == "$room" || " ${may_use[$room]} " == *" $used "* ]] ||
      fail "${file#"$root"/}:$line: the $room room may not use the $used room: $text"
  done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "services/' "$services/$room")
done

for header in "${inside_headers[@]}"; do
  room=${header%%/*}
  while IFS= read -r hit; do
    [[ ${hit#"$root"/} == src/services/$room/* ]] ||
      fail "${hit#"$root"/}: includes services/$header, the inside of the $room room"
  done < <(grep -rn --include='*.h' --include='*.cpp' "#include \"services/$header\"" \
             "$root/src" "$root/tests" "$root/bench" "$root/tools")
done

exit $status
