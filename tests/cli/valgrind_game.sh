#!/usr/bin/env bash
# The whole plain-mode game of game_plain.sh (menus, a word read off the
# drawn Board, the computer's answers, passes to the end) with the program
# under valgrind's memcheck: any invalid read or write, use of an
# uninitialised value or leaked block fails the test.  Skipped without
# valgrind, and for a build with AddressSanitizer, which valgrind cannot run.
set -u
bin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
command -v valgrind >/dev/null || {
  echo "SKIP: valgrind is not installed"
  exit 77
}
if grep -qa __asan_init "$bin"; then
  echo "SKIP: the program is built with AddressSanitizer"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SPIRALETTO_REGISTRO=0 XDG_STATE_HOME=$work/state # never the real home
# game_plain.sh starts whatever it is given: here, the program under memcheck,
# its report in a file so that the program's own stderr stays empty.
cat >"$work/under-valgrind" <<EOF
#!/bin/sh
exec valgrind --error-exitcode=1 --leak-check=full --track-origins=yes \\
  --log-file='$work/memcheck.log' '$bin' "\$@"
EOF
chmod +x "$work/under-valgrind"

if ! bash "$here/game_plain.sh" "$work/under-valgrind"; then
  echo "--- memcheck:" >&2
  cat "$work/memcheck.log" >&2
  exit 1
fi
grep -E 'in use at exit|total heap usage|ERROR SUMMARY' "$work/memcheck.log"
