#!/usr/bin/env bash
# The player's record through the built program in plain mode, always in a
# temporary XDG_STATE_HOME: which games leave a line and what it holds, the
# private folder and file, and that recording (or failing to: a full disk, a
# folder that is a file) changes no byte of standard output and says so once
# on standard error.  Then --statistiche on what was recorded.
set -u
bin=${1:?usage: record_plain.sh path/to/spiraletto}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SPIRALETTO_REGISTRO=1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# play STATE_HOME NAME ANSWER...: the program from the first Board of a fixed
# seed; stdout and stderr into $work/NAME.out and $work/NAME.err.
play() {
  local state=$1 name=$2
  shift 2
  printf '%s\n' "$@" | XDG_STATE_HOME=$state timeout 120 "$bin" --seed 20240501 \
    >"$work/$name.out" 2>"$work/$name.err"
  local status=$?
  ((status == 0)) || fail "$name: exit status $status"
}
lines() { if [[ -f $1 ]]; then wc -l <"$1"; else echo 0; fi; }

# A whole game at level 1: passes until it is over (five passes, or both
# sides passed), then "n".
game=("" 3 s "" 1 passo passo passo passo passo passo n)
state=$work/state
record=$state/spiraletto/partite
play "$state" recorded "${game[@]}"
[[ -s $work/recorded.err ]] && fail "stderr of a recorded game: $(cat "$work/recorded.err")"
(($(lines "$record") == 1)) || fail "a finished game left $(lines "$record") lines"
t=$'\t'
line="^1${t}[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z${t}1${t}0${t}[0-9]+${t}[0-9]+${t}"
line+="(vinta|persa|pari)${t}([0-9]|1[0-6])${t}(-|[A-Z]{2,10})${t}[0-9]+${t}20240501\$"
grep -qE "$line" "$record" || fail "not a record line: $(cat -A "$record")"
[[ $(stat -c %a "$state/spiraletto") == 700 ]] || fail "folder mode $(stat -c %a "$state/spiraletto")"
[[ $(stat -c %a "$record") == 600 ]] || fail "file mode $(stat -c %a "$record")"

# The same game unrecorded, then where it cannot be recorded: stdout is the
# same byte for byte; stderr holds one line exactly when recording failed.
SPIRALETTO_REGISTRO=0 play "$state" off "${game[@]}"
: >"$work/a-file"
play "$work/a-file" not-a-folder "${game[@]}"
places=(off not-a-folder)
mkdir -p "$work/full/spiraletto"
if mknod "$work/full/spiraletto/partite" c 1 7 2>/dev/null; then # the device /dev/full is
  play "$work/full" full-disk "${game[@]}"
  places+=(full-disk)
else
  echo "note: no device node can be made here; the full disk is tested in process only"
fi
for name in "${places[@]}"; do
  cmp -s "$work/recorded.out" "$work/$name.out" || fail "$name: stdout differs"
done
(($(lines "$record") == 1)) || fail "SPIRALETTO_REGISTRO=0 still recorded"
[[ -s $work/off.err ]] && fail "stderr with recording off: $(cat "$work/off.err")"
want="spiraletto: Partita non registrata: una parte del percorso non e' una cartella"
want+=" ($work/a-file/spiraletto/partite)."
[[ $(cat "$work/not-a-folder.err") == "$want" ]] ||
  fail "not-a-folder: stderr '$(cat "$work/not-a-folder.err")'"
if [[ -e $work/full-disk.err ]]; then
  want="spiraletto: Partita non registrata: disco pieno ($work/full/spiraletto/partite)."
  [[ $(cat "$work/full-disk.err") == "$want" ]] ||
    fail "full disk: stderr '$(cat "$work/full-disk.err")'"
fi

# Given up after a first move ("nuovo", "u"): one line each; before one, or
# cut short by end of input: none.
play "$state" given-up "" 3 s "" 2 passo nuovo 3 s "" 2 u
play "$state" given-up-u "" 3 s "" 2 passo u
play "$state" cut-short "" 3 s "" 2 passo
(($(lines "$record") == 3)) || fail "given-up and cut-short games left $(($(lines "$record") - 1)) lines, not 2"
(($(grep -c "${t}abbandonata${t}" "$record") == 2)) || fail "not two given-up games: $(cat "$record")"

# The statistics of those games: one row per level played, then the totals.
XDG_STATE_HOME=$state "$bin" --statistiche >"$work/stats" 2>"$work/stats.err" </dev/null
status=$?
((status == 0)) || fail "--statistiche: exit status $status"
grep -q "^Partite registrate: 3$" "$work/stats" || fail "statistics: $(cat "$work/stats")"
grep -qE '^ELEMENTARE +1 ' "$work/stats" || fail "no ELEMENTARE row: $(cat "$work/stats")"
grep -qE '^FACILE +2 +0 +0 +0 +2 +0% ' "$work/stats" || fail "no FACILE row: $(cat "$work/stats")"
awk 'length > 80 { exit 1 }' "$work/stats" || fail "statistics wider than 80 columns"
[[ -s $work/stats.err ]] && fail "statistics stderr: $(cat "$work/stats.err")"

# A record that exists and cannot be read: exit 1 and why, in Italian.
mkdir -p "$work/unreadable/spiraletto/partite"
XDG_STATE_HOME=$work/unreadable "$bin" --statistiche >"$work/stats" 2>"$work/stats.err"
status=$?
want="spiraletto: impossibile leggere il registro $work/unreadable/spiraletto/partite:"
want+=" al suo posto c'e' una cartella"
((status == 1)) || fail "unreadable record: exit status $status"
[[ $(cat "$work/stats.err") == "$want" && ! -s $work/stats ]] ||
  fail "unreadable record: '$(cat "$work/stats.err")'"

((failures == 0)) || exit 1
echo "record: finished, given-up and cut-short games, ${#places[@]} places beside the home, statistics as expected"
