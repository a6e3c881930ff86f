#!/usr/bin/env bash
# The game draws on the terminal's alternate screen and gives the shell's
# screen back on every way out: a marker line the shell printed before the
# game stands on the pane again, and no Board row does, after "u", after
# SIGTERM and after SIGHUP.  A game played to its end leaves its result as
# one line on the shell's screen.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin alternate
session=alternate


tm -f /dev/null new-session -d -s "$session" -x 160 -y 50 \
  "env -i PATH=$PATH HOME=$work HISTFILE=/dev/null TERM=xterm-256color PS1='ready> ' \
   SPIRALETTO_REGISTRO=0 XDG_STATE_HOME=$work/state bash --norc --noprofile -i"
wait_for "ready>"

# Starts the game after a marker line, and plays up to the word prompt.
start() {
  case=$1
  tm send-keys -t "$session" -l "clear; echo MARKER-$case; sh -c 'echo \$\$ >$work/pid; exec $bin'"
  tm send-keys -t "$session" Enter
  through_the_menus 1
  wait_for "QUALE PAROLA VUOI INSERIRE?"
}
# The shell's screen is back: its prompt after the marker, no Board row.
shell_screen_back() {
  wait_until shows "ready> " || fail "no shell prompt after the game"
  wait_until shows "MARKER-$case" || fail "the marker line is gone"
  shows "PUNTEGGI:" && fail "a line of the game screen stayed"
  pane | grep -qE '^ ([A-Z ][ 0-9X]{5}){25}$' && fail "a Board row stayed"
  return 0
}

start u
type_line u
shell_screen_back

for signal in TERM HUP; do
  start "$signal"
  kill -s "$signal" "$(<"$work/pid")"
  shell_screen_back
done

# Six passes in a row end the game; its result stays after "N".
start result
for pass in 1 2 3 4 5 6; do
  wait_until last_line_is " QUALE PAROLA VUOI INSERIRE?" || fail "no prompt for pass $pass"
  type_line passo
done
wait_for "VUOI GIOCARE DI NUOVO?"
type_line N
shell_screen_back
echo "--- the shell's screen after a game played to its end:"
pane | sed -e 's/ *$//' -e '/^$/d'
pane | grep -qE '^SPIRALETTO: partita (vinta|persa|pareggiata) [0-9]+ a [0-9]+, livello ELEMENTARE$' ||
  fail "no result line"
echo "ok"
