#!/usr/bin/env bash
# The player's text in plain mode (both streams pipes): a word is counted in
# characters in a UTF-8 locale and in bytes in the C locale, and a word with
# a control byte is repeated exactly as typed, never in a shown form: plain
# output is the game's own transcript.
set -u
bin=${1:?usage: typed_text_plain.sh path/to/spiraletto}
# shellcheck source=plain_lib.bash
source "$(dirname "$0")/plain_lib.bash"
plain_test_begin
out=$work/out
export SPIRALETTO_REGISTRO=0 # never the real home

# The intro's pause, colour 3 confirmed and its pause, level 5; then CITTÀ
# confirmed with no positions, and CA Esc [2JSA confirmed with no positions
# (each rejection's pause takes a line); then "u".
play() {
  printf '\n3\ns\n\n5\nCITT\303\200\nS\n\n\nCA\033[2JSA\nS\n\n\nu\n' |
    LC_ALL=$1 timeout 60 "$bin" --seed 1 >"$out" 2>/dev/null ||
    fail "$1: exit status $?"
}

play C.UTF-8
grep -qF "$(printf 'POSIZIONE:                       C   I   T   T   \303\200   \n')" "$out" ||
  fail "C.UTF-8: the letters of CITTÀ are not five characters over the positions"
grep -qF "HAI INSERITO MENO POSIZIONI DI 5 , RIPETI!" "$out" ||
  fail "C.UTF-8: CITTÀ does not ask for 5 positions"
grep -qF "$(printf 'Non conosco la parola: CA\033[2JSA -->')" "$out" ||
  fail "C.UTF-8: the control byte is not repeated exactly"
grep -qF "$(printf 'C   A   \033   [   2')" "$out" ||
  fail "C.UTF-8: the control byte is not one letter over the positions"
grep -qF '^[' "$out" && fail "C.UTF-8: plain mode shows a control byte visibly"

play C
grep -qF "HAI INSERITO MENO POSIZIONI DI 6 , RIPETI!" "$out" ||
  fail "C locale: CITTÀ is not counted in bytes"

plain_test_end
