#!/usr/bin/env bash
# A whole game through the built program in plain mode (both streams are
# pipes): the menus, a word found on the Board the program drew (the Board
# comes from the clock, so the word is read off the screen), its positions,
# the computer's answer, then passes until the game ends, and "n" to the
# question to play again.  Checks the transcript's shape and exit status 0.
set -u
bin=$1
# shellcheck source=board_word.bash
source "$(dirname "$0")/board_word.bash"
# shellcheck source=plain_lib.bash
source "$(dirname "$0")/plain_lib.bash"
plain_test_begin at-once
export SPIRALETTO_REGISTRO=0 XDG_STATE_HOME=$work/state # never the real home
trap '' PIPE # the program may end before it reads every answer
transcript=$work/transcript
: >"$transcript"

fail_details() {
  echo "--- last lines of the transcript:"
  tail -n 40 "$transcript" | cat -v
}

coproc GAME { exec "$bin" 2>"$work/stderr"; }
game_pid=$GAME_PID
# Own copies of the pipes: bash closes the coproc's when the program ends,
# which would lose the output still in the pipe.
exec {from_game}<&"${GAME[0]}" {to_game}>&"${GAME[1]}"

send() { printf '%s\n' "$@" >&"$to_game"; }

# Board rows of the last game screen read so far: " " and 25 cells of 6.
rows=()
# Copies the program's lines into the transcript until one matches the glob
# pattern $1; gives 1 at the end of the output or after 60 s of silence.
read_until() {
  local line=
  while IFS= read -r -t 60 line <&"$from_game"; do
    printf '%s\n' "$line" >>"$transcript"
    if [[ $line == *SPIRALETTO && ${line:0:70} == "$(printf '%70s' '')" ]]; then
      rows=()
    elif ((${#line} == 151)); then
      rows+=("$line")
    fi
    # shellcheck disable=SC2053 # $1 is a pattern
    [[ $line == $1 ]] && return 0
    line=
  done
  printf '%s' "$line" >>"$transcript"
  return 1
}

screen_end='*\[n. Zigzag del Computer: *\]'

# Intro key, colour option 3 and its confirmation and key, level 5.
send "" 3 s "" 5
read_until "$screen_end" || fail "no game screen"
((${#rows[@]} == 25)) || fail "the Board has ${#rows[@]} rows, not 25"

board_word "${rows[@]}" || fail "no two-letter word on the Board"
positions="$first_position $second_position"

send "$word"
read_until '*COMBACIA OGNI LETTERA CON UNA POSIZIONE:*' || fail "no position heading for $word"
send "$positions"
read_until "$screen_end" || fail "no screen after the computer's move"

# Five passes, then one more move: the game is over one way or the other
# (five passes, or both sides passed); "n" then ends the program.
send passo passo passo passo passo passo n
read_until '*this line never comes*'
exec {to_game}>&-
wait "$game_pid"
status=$?

((status == 0)) || fail "exit status $status"
[[ ! -s $work/stderr ]] || fail "stderr: $(cat "$work/stderr")"
! grep -q $'\e' "$transcript" || fail "escape sequences in plain mode"

expect() { grep -qF -- "$1" "$transcript" || fail "missing: $1"; }
expect "INTRODUZIONE"
expect "MENU DEI COLORI PER LO SPIRALETTO"
expect "MENU DELLE OPZIONI:"
expect " TURNO DI GIOCO: 0 >"
expect " TURNO DI GIOCO: 1 >"
expect " BENE, CONOSCO LA PAROLA: $word"
expect " PAROLE DEL GIOCATORE: $word "
expect " un attimo, sto pensando..."
grep -qE "^ IL GIOCATORE NON PUO' CHIEDERE PIU' DI 5 PASSI!$|^ FINE PARTITA, ENTRAMBI I GIOCATORI HANNO CHIESTO PASSO!$" \
  "$transcript" || fail "no end-of-game line"
grep -qE '^ (HA VINTO IL GIOCATORE!|HA VINTO IL COMPUTER!|GIOCATORE E COMPUTER HANNO PAREGGIATO!)$' \
  "$transcript" || fail "no result line"
[[ $(tail -n 1 "$transcript") == $' VUOI GIOCARE DI NUOVO?\a (S/N) ' ]] ||
  fail "the transcript does not end with the question and a line break"
screens=$(grep -c "^ TURNO DI GIOCO: " "$transcript")
((screens >= 3)) || fail "only $screens game screens"
echo "ok: played $word at $positions, $screens game screens"
