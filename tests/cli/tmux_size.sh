#!/usr/bin/env bash
# The window-size guard on a real terminal, inside a private tmux server.
# In a 70 x 25 window the game screen gives way to a notice with both sizes
# (the smallest window that plays, the compact screen's 80 x 30); it follows
# the window as it is resized (79 x 50 is still one column short) and the
# Board appears as soon as the window is 160 x 50.  Made 30 x 8 at the
# prompt, the window shows the sizes, broken at blanks, and a click there
# does not go on; a key does.  Then the window made 60 x 20 brings the
# notice at once; a key goes on anyway, and the next screen at that same
# size comes without the notice.  "u" ends with status 0 and the terminal's
# modes as found.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin size
session=game


# The program starts only once the test is listening; its exit status and the
# terminal's modes before and after come from the pane's shell.
tm -f /dev/null new-session -d -s game -x 70 -y 25 \
  "tmux -L $server wait-for go; stty -g >'$work/before'; TERM=xterm-256color '$bin';
   echo \$? >'$work/status.tmp'; stty -g >'$work/after'; mv '$work/status.tmp' '$work/status';
   tmux -L $server wait-for end"
tm set-option -t game remain-on-exit on
tm set-option -g window-size manual
tm wait-for -S go

# tmux may pass a new size on to the pane's terminal a little later: wait
# until the terminal itself reports it, as the program will read it.
pane_size_is() { [[ $(stty size <"$(tm display -p -t game '#{pane_tty}')") == "$2 $1" ]]; }
resize() {
  tm resize-window -t game -x "$1" -y "$2"
  wait_until pane_size_is "$1" "$2" || fail "the pane never became $1 x $2"
}
notice_for() {
  wait_for "Dimensioni della finestra:  $1 colonne x $2 righe"
  shows "Dimensioni necessarie:      80 colonne x 30 righe" || fail "no size needed"
  shows "TURNO DI GIOCO" && fail "the game screen is drawn under the notice"
}
board_shown() { game_screen_shown && ! shows "TROPPO PICCOLA"; }

through_the_menus 1

# --- too small: the notice, following the window as it changes
notice_for 70 25
echo "--- the notice at 70 x 25:"
pane | sed -e 's/ *$//' -e '/^$/d'
resize 79 50
notice_for 79 50
resize 160 50
wait_until board_shown || fail "no whole game screen at 160 x 50"
echo "--- the game screen after the resize to 160 x 50 (first lines):"
pane | sed -e 's/ *$//' | head -n 6

# --- made tiny at the prompt: the sizes stay in view, each line within the
# window (broken at blanks, never in a number); a click is not a key that
# goes on, a key is
resize 30 8
wait_for " 30 colonne x 8 righe"
shows " 80 colonne x 30 righe" || fail "the size needed is not in view at 30 x 8"
echo "--- the notice at 30 x 8:"
pane | sed -e 's/ *$//'
pane | sed -e 's/ *$//' | awk 'length($0) > 30 { exit 1 }' || fail "a line of the notice is wider than 30"
tm send-keys -t game -l $'\e[<0;5;5M'
tm send-keys -t game -l $'\e[<0;5;5m'
tm send-keys -t game x # goes on; it would be typed at the prompt had the click gone on
wait_for "QUALE PAROLA VUOI INSERIRE?"
last_line_is " QUALE PAROLA VUOI INSERIRE?" || fail "a click went on past the size notice"

# --- made small while the game screen waits: the notice at once, no key
# needed; a key goes on anyway, and the next screen at that same size does
# not ask again
resize 60 20
notice_for 60 20
tm send-keys -t game Up # an arrow's bytes must not reach the answer
wait_for "QUALE PAROLA VUOI INSERIRE?"
shows "TROPPO PICCOLA" && fail "the notice stayed after a key"
last_line_is " QUALE PAROLA VUOI INSERIRE?" || fail "the key reached the answer"
type_line t # refused at this level: a message, a pause, then the screen again
wait_for "DISPONIBILE SOLO DAL LIVELLO MEDIO"
tm send-keys -t game Space
wait_until eval '! shows "DISPONIBILE SOLO" && shows "QUALE PAROLA VUOI INSERIRE?"' ||
  fail "no game screen after the pause"
shows "TROPPO PICCOLA" && fail "asked again at the size already accepted"

type_line u
wait_until test -e "$work/status" || fail "the program did not end"
status=$(<"$work/status")
[[ $status == 0 ]] || fail "exit status $status"
cmp -s "$work/before" "$work/after" || fail "terminal modes $(<"$work/after"), not $(<"$work/before")"
tm wait-for -S end
echo "ok"
