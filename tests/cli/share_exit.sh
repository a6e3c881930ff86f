#!/usr/bin/env bash
# The day's share text on the shell's screen after the program, on a
# pseudo-terminal: the day given up at its first Board in plain mode, then
# --oggi shows that result, and on the way out (an answer, SIGTERM, SIGHUP)
# the same text stands whole after the alternate screen, with real line
# breaks.  The work on the terminal is done by share_exit.py.
set -u
bin=$(realpath "${1:?usage: share_exit.sh path/to/spiraletto}")
command -v python3 >/dev/null || {
  echo "SKIP: python3 is not installed"
  exit 77
}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SPIRALETTO_REGISTRO=1 XDG_STATE_HOME=$work/state
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
share() { awk '/^SPIRALETTO del giorno /{p=1} p{print} p && /^spiraletto --oggi$/{exit}' "$1"; }

# The day's game given up at its first Board: the day is taken all the same.
printf '%s\n' "" 3 s "" "" u | timeout 120 "$bin" --oggi >"$work/first" 2>&1 ||
  fail "the first run ended with status $?"
# A later --oggi in plain mode writes the day's share text.
printf '%s\n' "" n | timeout 120 "$bin" --oggi >"$work/later" 2>&1 ||
  fail "the later run ended with status $?"
share "$work/later" >"$work/expected"
grep -q "^Abbandonata al turno 0, 0 a 0$" "$work/expected" ||
  fail "the day given up at its first Board: $(cat "$work/expected")"
for how in answer TERM HUP; do
  python3 "$here/share_exit.py" "$bin" "$work/state" "$work/expected" "$how" >"$work/$how" ||
    fail "the share text after the way out by $how"
done
((failures == 0)) || exit 1
echo "share text: whole on the shell's screen after an answer, SIGTERM and SIGHUP"
