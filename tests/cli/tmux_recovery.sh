#!/usr/bin/env bash
# A game cut short on a real terminal comes back at the next start.  A game
# at level 5 from a fixed seed, three moves, then the pane killed (SIGHUP),
# the program killed (SIGKILL) or Ctrl-C: started again, the program offers
# the game; Enter shows the Board, score line and prompt exactly as they
# stood; one more move gives the same computer reply as a game never cut.
set -u
bin=$(realpath "$1")
# shellcheck source=board_word.bash
source "$(dirname "$0")/board_word.bash"
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin recovery
export SPIRALETTO_REGISTRO=1
seed=1700000000


# start NAME STATE [ARGS]: the program in a session of its own, started once
# the test listens; the pane's process is the program itself.
start() {
  session=$1
  tm -f /dev/null new-session -d -s "$1" -x 200 -y 50 \
    "tmux -L $server wait-for go_$1; XDG_STATE_HOME='$2' TERM=xterm-256color exec '$bin' ${3-}"
  tm set-option -t "$1" remain-on-exit on
  tm wait-for -S "go_$1"
  pid=$(tm display -p -t "$1" '#{pane_pid}')
}

# The game screen from its title down to the prompt: Board rows, score line,
# word lists, counters, prompt.
game_screen() { pane | sed -n '/^ *SPIRALETTO *$/,/QUALE PAROLA VUOI INSERIRE?/p'; }

at_prompt_of_turn() {
  pane | grep -qF "TURNO DI GIOCO: $1 " && last_line_is " QUALE PAROLA VUOI INSERIRE?"
}
prompt_of_turn() { wait_until at_prompt_of_turn "$1" || fail "no prompt of turn $1"; }
# Gone, or a zombie that tmux has not reaped yet: its file lock is released.
ended() {
  local stat
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 0
  [[ $stat =~ \)\ Z ]]
}

# Three moves: the first two-letter word on the Board, then two passes.
three_moves() {
  through_the_menus 5
  prompt_of_turn 0
  mapfile -t rows < <(pane | sed -n '/^ *SPIRALETTO *$/,$p' | sed -n '3,27p')
  board_word "${rows[@]}" || fail "no two-letter word on the Board"
  type_line "$word"
  wait_for "INSERISCI UNA SERIE DI POSIZIONI NUMERICHE SEPARATE DA SPAZI:"
  type_line "$first_position $second_position"
  prompt_of_turn 1
  type_line passo
  prompt_of_turn 2
  type_line passo
  prompt_of_turn 3
}

# The reply to the fourth move: the score line and the computer's words.
fourth_move() {
  type_line passo
  prompt_of_turn 4
  pane | grep -E '^ (PUNTEGGI|PAROLE DEL COMPUTER):'
}

# A game never cut short.
start straight "$work/straight" "-s $seed"
three_moves
expected_screen=$(game_screen)
expected_reply=$(fourth_move)
[[ -e $work/straight/spiraletto/partita-in-corso ]] || fail "no file of the game in progress"
type_line u
wait_until ended || fail "the program did not end"
[[ ! -e $work/straight/spiraletto/partita-in-corso ]] || fail "the file stayed after u"

for how in hangup kill interrupt; do
  state=$work/$how
  start "$how" "$state" "-s $seed"
  three_moves
  before=$(game_screen)
  [[ $before == "$expected_screen" ]] || fail "$how: the game differs from the straight one"
  colours_before=$(tm display -p -t "$how" '#{pane_bg} #{pane_fg}')
  case $how in
    hangup) tm kill-pane -t "$how" ;;
    kill) kill -KILL "$pid" ;;
    interrupt) tm send-keys -t "$how" C-c ;;
  esac
  wait_until ended || fail "$how: the program did not end"
  [[ -e $state/spiraletto/partita-in-corso ]] || fail "$how: the file of the game is gone"
  tm kill-session -t "$how" 2>/dev/null

  # Once with an option that the cut game does not follow, in a narrow
  # window: the offer's long line about it breaks at blanks.
  [[ $how == interrupt ]] && options=--rigoroso || options=
  start "again_$how" "$state" "$options"
  [[ -n $options ]] && tm resize-window -t "$session" -x 64 -y 50
  wait_for "Press any key to continue"
  tm send-keys -t "$session" Space
  wait_for "Vuoi riprenderla da dove si era fermata? (S/n)"
  if [[ -n $options ]]; then
    ignored=" Le opzioni --rigoroso di questo avvio non valgono per la partita interrotta, che riprende come era cominciata. "
    [[ $(pane | tr '\n' ' ' | tr -s ' ') == *"$ignored"* ]] ||
      fail "the options not followed, broken at blanks: $(pane)"
    (($(pane | awk '{ if (length > n) n = length } END { print n }') <= 64)) || fail "a line of the offer is wider than 64"
    tm resize-window -t "$session" -x 200 -y 50
  fi
  pane | grep -qF " Livello: 5 ALTO" || fail "$how: the offer does not name the level"
  pane | grep -qF " Turno di gioco: 3" || fail "$how: the offer does not name the turn"
  tm send-keys -t "$session" Enter
  prompt_of_turn 3
  after=$(game_screen)
  [[ $after == "$before" ]] ||
    fail "$how: the resumed screen differs: $(diff <(echo "$before") <(echo "$after"))"
  colours_after=$(tm display -p -t "$session" '#{pane_bg} #{pane_fg}')
  [[ $colours_after == "$colours_before" ]] ||
    fail "$how: colours $colours_after, not $colours_before"
  reply=$(fourth_move)
  [[ $reply == "$expected_reply" ]] || fail "$how: the reply differs: $reply"
  type_line u
  wait_until ended || fail "$how: the program did not end"
  [[ ! -e $state/spiraletto/partita-in-corso ]] || fail "$how: the file stayed after u"
  echo "ok: $how"
done
echo "--- the pane before the interruption ($how):"
echo "$before"
echo "--- the pane after the resume:"
echo "$after"
echo "--- the reply to the fourth move:"
echo "$reply"
