#!/usr/bin/env bash
# The program killed with SIGKILL in the middle of a game: its record holds
# exactly the games that had ended before, each line whole.  Played in plain
# mode through a FIFO, answer by answer, in a temporary XDG_STATE_HOME.
set -u
bin=${1:?usage: record_kill.sh path/to/spiraletto}
work=$(mktemp -d)
trap 'kill -9 "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT
export SPIRALETTO_REGISTRO=1 XDG_STATE_HOME=$work/state
record=$work/state/spiraletto/partite
out=$work/out
fail() {
  echo "FAIL: $*" >&2
  tail -n 20 "$out" | cat -v >&2
  exit 1
}

mkfifo "$work/in"
"$bin" <"$work/in" >"$out" 2>"$work/err" &
game_pid=$!
exec {to_game}>"$work/in"
send() { printf '%s\n' "$@" >&"$to_game"; }

prompt="QUALE PAROLA VUOI INSERIRE?"
question="VUOI GIOCARE DI NUOVO?"
seen() { grep -o -F -- "$1" "$out" | wc -l; }
# Waits until the output holds more of $1 than $2, or more of $3 than $4;
# says which: 1 or 2.
wait_more() {
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    (($(seen "$1") > $2)) && return 1
    (($(seen "$3") > $4)) && return 2
    sleep 0.05
  done
  fail "the program stopped answering"
}

# Into a game at level 1, then one pass: either the game goes on (its next
# screen) or it is over at once (both sides passed, and the question).
ended=0
send "" 3 s "" 1
wait_more "$prompt" 0 "$question" 0
while :; do
  prompts=$(seen "$prompt") questions=$(seen "$question")
  send passo
  wait_more "$prompt" "$prompts" "$question" "$questions"
  if (($? == 2)); then
    send s # a result: recorded; a new game
  elif ((ended < 2)); then
    send nuovo # given up after a move: recorded; a new game
  else
    break # in the middle of the third game: a move made, no result
  fi
  ended=$((ended + 1))
  prompts=$(seen "$prompt")
  send 3 s "" 1
  wait_more "$prompt" "$prompts" "$question" 1000000
done

kill -9 "$game_pid"
wait "$game_pid"
status=$?
((status == 128 + 9)) || fail "exit status $status, not killed"
exec {to_game}>&-

lines=$(wc -l <"$record")
((lines == ended)) || fail "$lines lines recorded for $ended games ended"
[[ $(tail -c 1 "$record") == "" ]] || fail "the last line is cut short"
t=$'\t'
whole=$(grep -cE "^1${t}[^${t}]+(${t}[^${t}]+){17}\$" "$record")
((whole == ended)) || fail "only $whole whole lines: $(cat -A "$record")"
echo "ok: killed in the third game; $ended records, all whole"
