#!/usr/bin/env bash
# The menus in plain mode, through the built program with piped answers: the
# intro, a rejected and an accepted colour, the information screen and the
# exit "c".  The output must equal menus_plain.expected byte for byte.
# After a deliberate change of the texts, regenerate the expected output with
#   REGENERATE=1 bash tests/cli/menus_plain.sh path/to/spiraletto
set -u
bin=${1:?usage: menus_plain.sh path/to/spiraletto}
here=$(cd "$(dirname "$0")" && pwd)
expected=$here/menus_plain.expected

answers=(
  ""     # intro: any key
  "abc"  # colour menu: more than two characters
  ""     # its pause
  "4"    # preview of option 4 ...
  "n"    # ... refused: the menu again
  "07"   # option 7 ...
  "s"    # ... confirmed
  ""     # its pause
  "b"    # main menu: the information screen
  ""     # its pause
  "x"    # main menu: an error
  ""     # its pause
  "c"    # the exit
)

actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
export SPIRALETTO_REGISTRO=0 # never the real home
printf '%s\n' "${answers[@]}" | timeout 60 "$bin" >"$actual" 2>/dev/null
status=$?
if [ "$status" -ne 0 ]; then
  echo "exit status $status, expected 0" >&2
  exit 1
fi
if [ "${REGENERATE:-0}" = 1 ]; then
  cp "$actual" "$expected"
  echo "regenerated $expected"
  exit 0
fi
if ! cmp -s "$expected" "$actual"; then
  echo "output differs from $expected:" >&2
  diff "$expected" "$actual" | head -40 >&2
  exit 1
fi
