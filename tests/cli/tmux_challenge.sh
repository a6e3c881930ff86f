#!/usr/bin/env bash
# A friend's challenge on a real terminal.  A game at level 5 from a fixed
# seed (a two-letter word, then passes to its end) shows its code on the
# end screen and leaves it on the shell's screen; --sfida with that code
# deals the same Board, shows the friend's total under the scores at turn 0
# and after a move, survives a cut (SIGKILL) and a resume with its line, and
# ends with the verdict and the reply code, on the end screen and on the
# shell.
set -u
bin=$(realpath "$1")
# shellcheck source=board_word.bash
source "$(dirname "$0")/board_word.bash"
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin challenge
export SPIRALETTO_REGISTRO=1
seed=1700000000

# start NAME STATE [ARGS]: the program in a session of its own, started once
# the test listens; its exit status goes to $work/status.
start() {
  session=$1
  rm -f "$work/status"
  tm -f /dev/null new-session -d -s "$1" -x 200 -y 50 \
    "tmux -L $server wait-for go_$1; XDG_STATE_HOME='$2' TERM=xterm-256color '$bin' ${3-}; echo \$? >'$work/status'; sleep 600"
  tm wait-for -S "go_$1"
}
at_prompt_of_turn() {
  pane | grep -qF "TURNO DI GIOCO: $1 " && last_line_is " QUALE PAROLA VUOI INSERIRE?"
}
prompt_of_turn() { wait_until at_prompt_of_turn "$1" || fail "no prompt of turn $1"; }
board_rows() { pane | sed -n '/^ *SPIRALETTO *$/,$p' | sed -n '3,27p'; }
# Passes from turn $1 until the question to play again.
pass_to_the_end() {
  local turn=$1
  until shows "VUOI GIOCARE DI NUOVO?"; do
    prompt_of_turn "$turn"
    type_line passo
    wait_until shows_either "TURNO DI GIOCO: $((turn + 1)) " "VUOI GIOCARE DI NUOVO?" ||
      fail "no next turn after $turn"
    turn=$((turn + 1))
  done
}
shows_either() { shows "$1" || shows "$2"; }

# The friend's game: a word in turn 0, then passes.
start sent "$work/friend" "-s $seed"
through_the_menus 5
prompt_of_turn 0
mapfile -t rows < <(board_rows)
sent_board=$(board_rows)
board_word "${rows[@]}" || fail "no two-letter word on the Board"
type_line "$word"
wait_for "INSERISCI UNA SERIE DI POSIZIONI NUMERICHE SEPARATE DA SPAZI:"
type_line "$first_position $second_position"
prompt_of_turn 1
pass_to_the_end 1
wait_for " Codice di sfida: 1"
type_line n
expect_exit_status 0
code=$(pane | sed -n 's/^Codice di sfida: //p' | tail -n 1)
[[ $code =~ ^1[0-9A-Z-]+$ ]] || fail "no code on the shell"
echo "--- the shell after the friend's game:"
pane | sed -e 's/ *$//' -e '/^$/d' | tail -n 3
tm kill-session -t sent

# The challenge: the same Board, the friend's line under the scores.
state=$work/player
start challenge "$state" "--sfida $code"
wait_for "Press any key to continue"
tm send-keys -t "$session" Space
wait_for "SCEGLI TRA LE OPZIONI SOPRA ELENCATE:"
type_line 3
wait_for "LA CONFERMI? (s/n)"
type_line s
wait_for "Premi un tasto per continuare..."
tm send-keys -t "$session" Space
wait_for "SFIDA sul tabellone $seed, livello 5> ALTO."
tm send-keys -t "$session" Space
prompt_of_turn 0
[[ $(board_rows) == "$sent_board" ]] || fail "the challenge dealt another Board"
pane | grep -A1 "^ PUNTEGGI: " | grep -qx " SFIDA: 0 al turno 0, siete pari *" ||
  fail "no friend's line under the scores at turn 0"
type_line passo
prompt_of_turn 1
friend_line=$(pane | grep "^ SFIDA: " | sed 's/ *$//')
[[ $friend_line =~ ^\ SFIDA:\ ([1-9][0-9]*)\ al\ turno\ 1,\ sei\ indietro\ di\ ([0-9]+)$ ]] ||
  fail "friend's line after a pass: '$friend_line'"
echo "--- after the first move: $friend_line"

# Cut and resumed: the same line under the same scores.
pid=$(pgrep -P "$(tm display -p -t "$session" '#{pane_pid}')" -x spiraletto)
kill -KILL "$pid"
expect_exit_status 137
tm kill-session -t challenge
start resumed "$state"
wait_for "Press any key to continue"
tm send-keys -t "$session" Space
wait_for "Vuoi riprenderla da dove si era fermata? (S/n)"
tm send-keys -t "$session" Enter
prompt_of_turn 1
[[ $(pane | grep "^ SFIDA: " | sed 's/ *$//') == "$friend_line" ]] || fail "resumed without the friend's line"
pass_to_the_end 1
wait_for "SFIDA PERSA di "
wait_for "Codice di risposta: 1"
echo "--- the end screen:"
pane | sed -e 's/ *$//' -e '/^$/d' | grep -A6 "HA VINTO"
type_line n
expect_exit_status 0
pane | grep -q "^SFIDA PERSA di " || fail "no verdict on the shell"
pane | grep -q "^Codice di risposta: 1" || fail "no reply code on the shell"
t=$'\t'
grep -q "${t}${code}${t}1" "$state/spiraletto/partite" || fail "the record line lacks the code"
echo "ok: challenge dealt, raced, cut, resumed and answered"
