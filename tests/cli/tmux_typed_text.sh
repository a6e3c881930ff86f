#!/usr/bin/env bash
# The player's text on a real terminal, inside a private tmux server, in a
# UTF-8 locale: CITTÀ is read as CITTA, the Board having no accents, shown
# with its accent, and asks for five positions of plain letters; a word typed with an escape byte (Ctrl-V Esc) is repeated as ^[ and
# the Board stays on the screen, since the terminal never receives the byte.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin typed
session=typed


tm -f /dev/null new-session -d -s typed -x 200 -y 50 \
  "tmux -L $server wait-for go; LC_ALL=C.UTF-8 TERM=xterm-256color '$bin' --seed 1; echo \$? >'$work/status.tmp';
   mv '$work/status.tmp' '$work/status'"
tm set-option -t typed remain-on-exit on
tm wait-for -S go

through_the_menus 5
wait_for "QUALE PAROLA VUOI INSERIRE?"

type_line "CITTÀ"
wait_for "BENE, CONOSCO LA PAROLA: CITTA (città)"
wait_for "INSERISCI UNA SERIE DI POSIZIONI"
shows "POSIZIONE:                       C   I   T   T   A" ||
  fail "the letters of CITTÀ are not the Board's five over the positions"
type_line ""
wait_for "HAI INSERITO MENO POSIZIONI DI 5 , RIPETI!"
tm send-keys -t typed Space

# The next screen: its prompt is the cursor line, the pause gone.
wait_until last_line_is " QUALE PAROLA VUOI INSERIRE?" || fail "no new screen after the pause"
tm send-keys -t typed -l CA
tm send-keys -t typed C-v Escape
tm send-keys -t typed -l "[2JSA"
tm send-keys -t typed Enter
wait_for "Non conosco la parola: CA^[[2JSA -->"
shows "SPIRALETTO" || fail "the Board was wiped"
type_line S
wait_for "C   A   ^[  [   2   J   S   A"
type_line ""
wait_for "HAI INSERITO MENO POSIZIONI DI 8 , RIPETI!"
shows "SPIRALETTO" || fail "the Board was wiped"
tm send-keys -t typed Space

wait_until last_line_is " QUALE PAROLA VUOI INSERIRE?" || fail "no new screen after the pause"
# Bytes that are no UTF-8 in a UTF-8 locale: the terminal's encoding is
# suspected, not the locale, which is the one the advice would name.
tm send-keys -t typed -l CA
tm send-keys -t typed -H ff fe
tm send-keys -t typed -l SA
tm send-keys -t typed Enter
wait_for "Caratteri non accettati (M-^?M-~): non sono testo UTF-8 valido; il terminale scrive in un'altra codifica?"
shows "LANG=C.UTF-8" && fail "advised a UTF-8 locale in a UTF-8 locale"
type_line N
wait_until last_line_is " QUALE PAROLA VUOI INSERIRE?" || fail "no new screen after the refusal"
type_line u
expect_exit_status 0
echo "ok"
