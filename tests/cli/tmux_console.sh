#!/usr/bin/env bash
# Terminal mode inside tmux: the colour preview recolours the window, a pause
# goes on at one key (an arrow's bytes do not leak into the next answer), an
# arrow-key correction works in a line, Ctrl-Z gives the terminal back and
# resuming restores the colours, and every way out (the exit "c", Ctrl-C)
# leaves the terminal's colours and modes as they were found.
set -u
bin=${1:?usage: tmux_console.sh path/to/spiraletto}
bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin console line-editor
session=console
export SPIRALETTO_REGISTRO=0 XDG_STATE_HOME=$work/state # never the real home

t() { tm "$@"; }
colours() { t display -p -t "$session" '#{pane_bg} #{pane_fg}'; }
colours_are() { [ "$(colours)" = "$1" ]; }

# An interactive shell with job control, so Ctrl-Z stops the game as it
# would in a user's terminal.
t -f /dev/null new-session -d -s console -x 200 -y 50 \
  "env -i PATH=$PATH HOME=$work HISTFILE=/dev/null TERM=xterm-256color PS1='ready> ' bash --norc --noprofile -i"
t set-option -g remain-on-exit on
wait_until shows "ready>" || fail "no shell prompt"
t send-keys -l "cd $work && stty -g > before" && t send-keys Enter
wait_until test -s "$work/before" || fail "stty"
t send-keys -l "clear" && t send-keys Enter
start_colours=$(colours)

# --- the intro, in black and light aqua, waits for one key
t send-keys -l "$bin" && t send-keys Enter
wait_until shows "Press any key to continue..." || fail "no intro"
wait_until colours_are "#000000 #00ffff" || fail "intro colours: $(colours)"
t send-keys x
wait_until shows "SCEGLI TRA LE OPZIONI SOPRA ELENCATE:" || fail "a single key did not end the pause"
last_line_is " SCEGLI TRA LE OPZIONI SOPRA ELENCATE:" || fail "the key leaked into the answer"

# --- line editing: "4", Left, "1" makes 14; the preview recolours the window
t send-keys -l 4 && t send-keys Left && t send-keys -l 1 && t send-keys Enter
wait_until shows "STAI VISUALIZZANDO L'OPZIONE 14 , LA CONFERMI? (s/n)" || fail "edited line not 14"
wait_until colours_are "#ffff00 #0000ff" || fail "preview colours: $(colours)"
shows "MENU DEI COLORI PER LO SPIRALETTO" || fail "the preview cleared the menu"

# --- Ctrl-Z gives the terminal back; fg brings the game's colours back
t send-keys C-z
wait_until shows "Stopped" || fail "Ctrl-Z did not stop the game"
wait_until colours_are "$start_colours" || fail "stopped, colours not restored: $(colours)"
t send-keys -l "fg" && t send-keys Enter
wait_until colours_are "#ffff00 #0000ff" || fail "resumed, colours not back: $(colours)"

# --- confirm; an arrow key at the pause must not leak "[A" into the menu's answer
t send-keys -l s && t send-keys Enter
wait_until shows "Premi un tasto per continuare..." || fail "no pause after confirming"
t send-keys Up
wait_until shows "SCEGLI L'OPZIONE O IL LIVELLO CHE PREFERISCI:" || fail "no main menu"
# The cursor waits at the prompt, under which the level's hint stands.
cursor_line() { pane | sed -n "$(($(tm display -p -t "$session" '#{cursor_y}') + 1))p" | sed 's/ *$//'; }
[[ $(cursor_line) == " SCEGLI L'OPZIONE O IL LIVELLO CHE PREFERISCI:" ]] || fail "arrow bytes leaked"
hint_stands() { pane | sed 's/ *$//' | grep -qE "^ CONSIGLIO: per cominciare, il livello [1-8] [A-Z-]+$"; }
hint_stands || fail "no level hint under the menu"
# Drawn again with the menu, the typed answer and the cursor kept.
t send-keys -l 9 && t send-keys C-l
wait_until shows "PREFERISCI: 9" && sleep 0.3
hint_stands || fail "the level hint gone after Ctrl-L"
[[ $(cursor_line) == " SCEGLI L'OPZIONE O IL LIVELLO CHE PREFERISCI: 9" ]] || fail "cursor after Ctrl-L: $(cursor_line)"
t send-keys BSpace
colours_are "#ffff00 #0000ff" || fail "main menu colours: $(colours)"

# --- the exit "c": status 0, colours and modes as found
t send-keys -l c && t send-keys Enter
wait_until shows "ready>" || fail "no prompt after the exit"
t send-keys -l 'echo "status=$?"; stty -g > after' && t send-keys Enter
wait_until shows "status=0" || fail "exit status not 0"
wait_until test -s "$work/after" || fail "stty after"
cmp -s "$work/before" "$work/after" || fail "terminal modes changed by the exit"
colours_are "$start_colours" || fail "colours after the exit: $(colours)"

# --- Ctrl-C at a pause: status 130, colours and modes as found
t send-keys -l "clear; $bin" && t send-keys Enter
wait_until shows "Press any key to continue..." || fail "no intro (second run)"
wait_until colours_are "#000000 #00ffff" || fail "intro colours (second run)"
t send-keys C-c
wait_until shows "ready>" || fail "Ctrl-C did not end the program"
t send-keys -l 'echo "status=$?"; stty -g > after2' && t send-keys Enter
wait_until shows "status=130" || fail "exit status after Ctrl-C not 130"
wait_until test -s "$work/after2" || fail "stty after Ctrl-C"
cmp -s "$work/before" "$work/after2" || fail "terminal modes changed by Ctrl-C"
colours_are "$start_colours" || fail "colours after Ctrl-C: $(colours)"
echo "ok"
