#!/usr/bin/env bash
# The screen is never lost at the word prompt, in an interactive shell with
# job control: after Ctrl-Z and fg, after Ctrl-L on a wiped screen, and after
# the window is made too small and large again, the whole game screen stands
# again with the half-typed word and the cursor where it was, and Enter
# submits the word shown.  Editing a line longer than a narrow window with
# the arrow keys keeps the line shown equal to the line submitted.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin redraw line-editor
session=redraw


readonly prompt=" QUALE PAROLA VUOI INSERIRE?"
# The game screen whole, the word prompt holding $1, the cursor $2 letters
# from the end of it (0: at the end).
screen_with() {
  game_screen_shown && last_line_is "$prompt${1:+ $1}" &&
    [[ $(cursor_column) == $((${#prompt} + 1 + ${#1} - ${2:-0})) ]]
}
wait_screen_with() { wait_until screen_with "$@" || fail "no game screen with '$1' on the prompt"; }
# Enter submits the word shown: the Dictionary's question names it; "N"
# brings an empty prompt back.
submit_shown() {
  tm send-keys -t "$session" Enter
  wait_for "Non conosco la parola: $1 -->"
  type_line N
  wait_until last_line_is "$prompt" || fail "no empty prompt after '$1'"
}
pane_size_is() { [[ $(stty size <"$(tm display -p -t "$session" '#{pane_tty}')") == "$2 $1" ]]; }
resize() {
  tm resize-window -t "$session" -x "$1" -y "$2"
  wait_until pane_size_is "$1" "$2" || fail "the pane never became $1 x $2"
}
# The prompt's line and the lines it wraps onto, joined.
prompt_rows() {
  tm capture-pane -p -t "$session" | awk -v p="$prompt" 'index($0, p) == 1 { on = 1 } on' |
    tr -d '\n' | sed -e 's/ *$//'
}

tm -f /dev/null new-session -d -s "$session" -x 160 -y 50 \
  "env -i PATH=$PATH HOME=$work HISTFILE=/dev/null TERM=xterm-256color PS1='ready> ' \
   SPIRALETTO_REGISTRO=0 XDG_STATE_HOME=$work/state bash --norc --noprofile -i"
tm set-option -g window-size manual
wait_for "ready>"
tm send-keys -t "$session" -l "$bin"
tm send-keys -t "$session" Enter
through_the_menus 1
wait_screen_with ""

# --- Ctrl-Z, then fg
tm send-keys -t "$session" -l ZQXCAS
wait_screen_with ZQXCAS
tm send-keys -t "$session" C-z
wait_for "Stopped"
shows " PUNTEGGI: " && fail "the game's screen stayed while suspended"
tm send-keys -t "$session" -l fg
tm send-keys -t "$session" Enter
wait_screen_with ZQXCAS
echo "--- after Ctrl-Z and fg (last lines):"
pane | sed -e 's/ *$//' -e '/^$/d' | tail -n 3
submit_shown ZQXCAS

# --- Ctrl-L on a screen wiped from outside, the cursor two letters back
tm send-keys -t "$session" -l ZQXCAL
tm send-keys -t "$session" Left Left
wait_screen_with ZQXCAL 2
printf 'NOISE\033[H\033[2J' >"$(tm display -p -t "$session" '#{pane_tty}')"
wait_until eval '! shows " PUNTEGGI: "' || fail "the screen was not wiped"
tm send-keys -t "$session" C-l
wait_screen_with ZQXCAL 2
submit_shown ZQXCAL

# --- too small and large again, without a key
tm send-keys -t "$session" -l ZQXRES
wait_screen_with ZQXRES
resize 70 25
wait_for "Dimensioni della finestra:  70 colonne x 25 righe"
shows " PUNTEGGI: " && fail "the game screen stayed under the notice"
resize 160 50
wait_screen_with ZQXRES
echo "--- 160 x 50 -> 70 x 25 -> 160 x 50 (last lines):"
pane | sed -e 's/ *$//' -e '/^$/d' | tail -n 2
submit_shown ZQXRES

# --- 70 columns: going on anyway, a line longer than the window edited by
# arrows across its wrap; then back to 160 columns
resize 70 50
wait_for "Dimensioni della finestra:  70 colonne x 50 righe"
tm send-keys -t "$session" Space
wait_until eval '! shows "TROPPO PICCOLA" && shows "POSIZIONE=RIGA+COLONNA"' ||
  fail "no compact game screen at 70 columns"
typed=ZQXABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN
tm send-keys -t "$session" -l "$typed"
for ((k = 0; k < 38; k++)); do tm send-keys -t "$session" Left; done
tm send-keys -t "$session" -l W
held=${typed:0:5}W${typed:5}
wait_until eval '[[ $(prompt_rows) == "$prompt $held" ]]' ||
  fail "at 70 columns the line shown is '$(prompt_rows)', not '$prompt $held'"
tm send-keys -t "$session" End
for ((k = 0; k < ${#held} - 10; k++)); do tm send-keys -t "$session" BSpace; done
held=${held:0:10}
wait_until eval '[[ $(prompt_rows) == "$prompt $held" ]]' || fail "at 70 columns: '$(prompt_rows)'"
resize 160 50
wait_screen_with "$held"
submit_shown "$held"
echo "ok"
