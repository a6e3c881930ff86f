#!/usr/bin/env bash
# What the player types reaches the right answer and nothing else: a block
# of three lines pasted at the word prompt stays one line until Enter; an
# arrow and a word sent at once at a pause give the pause the arrow and the
# next prompt the word; a word typed right after the Enter that commits a
# move at level 8 is drawn only at the next prompt, as that prompt's line.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin typing line-editor
session=typing

readonly prompt=" QUALE PAROLA VUOI INSERIRE?"
answered() { shows "Non conosco la parola" || shows "ERRORE" || shows "Premi un tasto"; }
# The Dictionary's question names the line submitted; "N" brings an empty
# prompt back.
submitted() {
  wait_for "Non conosco la parola: $1 -->"
  type_line N
  wait_until last_line_is "$prompt" || fail "no empty prompt after '$1'"
}

tm -f /dev/null new-session -d -s "$session" -x 200 -y 50 \
  "tmux -L $server wait-for go; TERM=xterm-256color SPIRALETTO_REGISTRO=0 '$bin'"
tm set-option -t "$session" remain-on-exit on
tm pipe-pane -t "$session" "cat >'$work/bytes'"
tm wait-for -S go
through_the_menus 8
wait_until last_line_is "$prompt" || fail "no word prompt"

# --- a pasted block of three lines: one line, no answer, until Enter
tm set-buffer -b block $'ZQ\nXC\nA'
tm paste-buffer -p -d -b block -t "$session"
wait_until last_line_is "$prompt ZQ XC A" || fail "the paste is not one line on the prompt"
answered && fail "the paste answered a question"
tm send-keys -t "$session" Enter
submitted "ZQ XC A"

# --- a pause takes the arrow sent with a word; the word reaches the prompt
type_line zq # lower case: its message, then one pause
wait_for "Premi un tasto per continuare..."
tm send-keys -t "$session" -H 1b 5b 41 5a 51 58 57 # Up, then ZQXW, in one write
wait_until eval '! shows "Premi un tasto per continuare..." && shows "$prompt ZQXW"' ||
  fail "the pause did not take the arrow alone"
shows "[A" && fail "the arrow's bytes were drawn"
last_line_is "$prompt ZQXW" || fail "the word did not reach the next prompt"
tm send-keys -t "$session" Enter
submitted ZQXW

# --- typed at once after the Enter of a move: drawn only at the next prompt
offset=$(stat -c %s "$work/bytes")
tm send-keys -t "$session" -l passo \; send-keys -t "$session" Enter \; send-keys -t "$session" -l ZQXV
wait_until last_line_is "$prompt ZQXV" || fail "the word typed ahead is not on the next prompt"
wait_until eval 'tail -c +"$((offset + 1))" "$work/bytes" | grep -q ZQXV' || fail "ZQXV never received"
after=$(tail -c +"$((offset + 1))" "$work/bytes" | tr -d '\r')
before_word=${after%%ZQXV*}
[[ $before_word == *"TURNO DI GIOCO: 1 >"*"QUALE PAROLA VUOI INSERIRE? " ]] ||
  fail "the word typed ahead was drawn before the next prompt: $(tail -c 300 <<<"$before_word" | cat -v)"
tm send-keys -t "$session" Enter
submitted ZQXV
echo "ok"
