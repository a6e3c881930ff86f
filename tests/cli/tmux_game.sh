#!/usr/bin/env bash
# The game on a real terminal, inside a private tmux server: the menus by
# single keys and lines, a word found on the drawn Board, its positions typed
# with a correction made by the arrow keys (line editing), the computer's
# answer on the next screen, then "nuovo": the notice that the game was not
# recorded waits for a key before the colour menu; the main menu's exit ends
# with status 0.
set -u
bin=$(realpath "$1")
# shellcheck source=board_word.bash
source "$(dirname "$0")/board_word.bash"
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin game line-editor
session=game
# The record cannot be kept (its folder would be a file), never in the home.
: >"$work/not-a-folder"
export SPIRALETTO_REGISTRO=1 XDG_STATE_HOME=$work/not-a-folder


# The program starts only once the test is listening.  Its exit status comes
# from the pane's shell, not from tmux: tmux can miss a pane's SIGCHLD when
# it comes while tmux runs its utmp helper, and then never reports it.
tm -f /dev/null new-session -d -s game -x 200 -y 50 \
  "tmux -L $server wait-for go; TERM=xterm-256color '$bin'; echo \$? >'$work/status.tmp';
   mv '$work/status.tmp' '$work/status'"
tm set-option -t game remain-on-exit on
tm wait-for -S go


through_the_menus 5
wait_for "QUALE PAROLA VUOI INSERIRE?"

# The Board: the 25 lines under the title's empty line.
mapfile -t lines < <(pane)
title=-1
for i in "${!lines[@]}"; do
  [[ ${lines[i]} == *"SPIRALETTO" && ${lines[i]} != *@* ]] && { title=$i; break; }
done
((title >= 0)) || fail "no title on the game screen"
rows=()
for ((r = 0; r < 25; r++)); do rows+=("${lines[title + 2 + r]-}"); done
board_word "${rows[@]}" || fail "no two-letter word on the Board"

type_line "$word"
wait_for "INSERISCI UNA SERIE DI POSIZIONI NUMERICHE SEPARATE DA SPAZI:"
# The second Position first, then back to the line's start by arrows to put
# the first one before it.
tail=" $second_position"
tm send-keys -t game -l -- "$tail"
for ((k = 0; k < ${#tail}; k++)); do tm send-keys -t game Left; done
tm send-keys -t game -l -- "$first_position"
tm send-keys -t game Enter

# The computer's answer: the next screen, with both word lists filled.
wait_for "TURNO DI GIOCO: 1 "
screen=$(pane)
grep -qF " PAROLE DEL GIOCATORE: $word " <<<"$screen" || fail "the player's word is not listed"
grep -qE '^ PAROLE DEL COMPUTER: ([A-Z]+|passo) ' <<<"$screen" || fail "the computer did not answer"

notice="Partita non registrata: una parte del percorso non è una cartella"
type_line nuovo
wait_for "$notice"
wait_for "Premi un tasto per continuare..."
shows "SCEGLI TRA LE OPZIONI SOPRA ELENCATE:" && fail "the colour menu came before the key"
tm send-keys -t game Space
wait_for "SCEGLI TRA LE OPZIONI SOPRA ELENCATE:"
shows "$notice" && fail "the notice stayed on the colour menu"
from_the_colour_menu c
expect_exit_status 0
echo "ok: played $word at $first_position $second_position; the notice waited for a key"
