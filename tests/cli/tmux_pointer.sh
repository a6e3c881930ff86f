#!/usr/bin/env bash
# Pointing at the Board: typing a word marks exactly the cells of its
# letters (reverse video, read with capture-pane -e); at the position line
# the named cells are underlined and the next letter's reversed; a click on
# a cell of the next letter types its number, a click elsewhere nothing;
# clicks at the word prompt fill the position line; Tab gives the next
# letter's cells, nearest first, never one on the line; the line under the
# prompt tells the points that the game then gives.  Mouse reporting
# (tmux's mouse_any_flag and mouse_sgr_flag) is on only at those two
# prompts: off at a menu, at a pause, during the computer's turn (the bytes
# written), after Ctrl-Z (on again after fg), after the exit, and never on
# with --senza-mouse or SPIRALETTO_MOUSE=0.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin pointer line-editor
command -v python3 >/dev/null || {
  echo "SKIP: python3 is not installed"
  exit 77
}
export SPIRALETTO_REGISTRO=0 XDG_STATE_HOME=$work/state # never the real home
marks_of=$(dirname "$(realpath "$0")")/pane_marks.py
readonly prompt=" QUALE PAROLA VUOI INSERIRE?"
readonly positions=" INSERISCI UNA SERIE DI POSIZIONI NUMERICHE SEPARATE DA SPAZI:"

mouse() { tm display -p -t "$session" '#{mouse_any_flag} #{mouse_sgr_flag}'; }
mouse_is() { [[ $(mouse) == "$1" ]]; }
expect_mouse() {
  wait_until mouse_is "$1" || fail "mouse flags '$(mouse)', not '$1' $2"
  echo "--- mouse_any_flag mouse_sgr_flag $2: $(mouse)"
}
# The Board's cells as they stand: "Position letter mark" a line.
cells() { tm capture-pane -p -e -t "$session" | python3 "$marks_of"; }
# The Positions marked `$1` (R, U), in reading order, on one line.
marked() { cells | awk -v m="$1" '$3 == m { print $1 }' | sort -n | xargs; }
# The Positions of letter $1, in reading order.
cells_of() { cells | awk -v l="$1" '$2 == l { print $1 }' | sort -n | xargs; }
# A click of the first button on cell $1, at its letter or ($2) further on.
click_cell() {
  local p=$1 x y
  x=$((2 + 6 * (p % 25) + ${2:-0}))
  y=$((3 + p / 25))
  tm send-keys -t "$session" -l $'\e[<0;'"$x;$y"'M'
  tm send-keys -t "$session" -l $'\e[<0;'"$x;$y"'m'
}
click_at() { tm send-keys -t "$session" -l $'\e[<0;'"$1;$2"'M'; }
# The last line that starts as $1 does (the prompt's: the preview may stand
# under it) is exactly $1.
prompt_line_is() {
  local start=${1:0:30}
  [[ $(pane | grep -F -- "$start" | tail -n 1 | sed -e 's/ *$//') == "$1" ]]
}
expect_line() { wait_until prompt_line_is "$1" || fail "the line is not '$1'"; }

# An interactive shell with job control, so that Ctrl-Z stops the game.
session=pointer
tm -f /dev/null new-session -d -s "$session" -x 200 -y 50 \
  "env -i PATH=$PATH HOME=$work HISTFILE=/dev/null TERM=xterm-256color SPIRALETTO_REGISTRO=0 XDG_STATE_HOME=$work/state PS1='ready> ' bash --norc --noprofile -i"
tm set-option -t "$session" remain-on-exit on
wait_for "ready>"
tm pipe-pane -t "$session" "cat >'$work/bytes'"
type_line "'$bin' --seed 4242"
wait_for "Press any key to continue"
expect_mouse "0 0" "at the intro"
tm send-keys -t "$session" Space
wait_for "SCEGLI TRA LE OPZIONI SOPRA ELENCATE:"
expect_mouse "0 0" "at the colour menu"
type_line 3
wait_for "LA CONFERMI? (s/n)"
type_line s
wait_for "Premi un tasto per continuare..."
expect_mouse "0 0" "at a pause"
tm send-keys -t "$session" Space
wait_for "SCEGLI L'OPZIONE O IL LIVELLO CHE PREFERISCI:"
expect_mouse "0 0" "at the level menu"
type_line 5
wait_until last_line_is "$prompt" || fail "no word prompt"
expect_mouse "1 1" "at the word prompt"

# The word: the letters of the first three cells in reading order.
mapfile -t first < <(cells | head -n 3)
word=""
for cell in "${first[@]}"; do word+=${cell#* } && word=${word% *}; done
[[ ${#word} == 3 ]] || fail "no word from the Board: '$word'"
echo "--- the word: $word"

# --- typing the word marks exactly the cells of its letters
for ((i = 1; i <= 3; i++)); do
  tm send-keys -t "$session" -l "${word:i-1:1}"
  expected=$(for ((j = 0; j < i; j++)); do cells_of "${word:j:1}"; done | xargs -n1 | sort -nu | xargs)
  wait_until eval '[[ $(marked R) == "$expected" ]]' ||
    fail "after '${word:0:i}' marked '$(marked R)', not '$expected'"
done
echo "--- the pane while '$word' is typed (capture-pane -e, Board rows 1-3):"
tm capture-pane -p -e -t "$session" -S 2 -E 4 | cat -v
tm send-keys -t "$session" C-u
wait_until eval '[[ -z $(marked R) ]]' || fail "the marks stayed after the word was deleted"

# --- clicks spell the word at the word prompt, then fill the position line
read -r -a spots <<<"$(for cell in "${first[@]}"; do echo "${cell%% *}"; done | xargs)"
click_cell "${spots[0]}"
click_cell "${spots[1]}" 2
click_at 1 1 # the title: nothing
click_cell "${spots[2]}"
expect_line "$prompt $word"
tm send-keys -t "$session" Enter
wait_for "LA CONFERMI? (S/N)"
expect_mouse "0 0" "at the Dictionary's question"
type_line S
expect_line "$positions  ${spots[0]} ${spots[1]} ${spots[2]}"
expect_mouse "1 1" "at the position line"
wait_until shows " varrebbe " || fail "no preview for a whole line"
echo "--- the position line filled by the clicks, with its preview:"
pane | grep -A1 -F "$positions" | cat -v

# --- at the position line: named cells underlined, the next letter's reversed
tm send-keys -t "$session" BSpace BSpace
wait_until eval '! shows " varrebbe "' || fail "the preview stayed for a short line"
last=${spots[2]}
letter=${word:2:1}
expected_next=$(cells_of "$letter" | xargs -n1 | grep -vx -e "${spots[0]}" -e "${spots[1]}" | xargs)
wait_until eval '[[ $(marked R) == "$expected_next" ]]' ||
  fail "next letter's cells '$(marked R)', not '$expected_next'"
wait_until eval '[[ $(marked U) == "$(printf "%s\n" "${spots[0]}" "${spots[1]}" | sort -n | xargs)" ]]' ||
  fail "named cells '$(marked U)'"

# --- a click elsewhere types nothing; on the next letter's cell, its number
line_before="$positions  ${spots[0]} ${spots[1]}"
expect_line "$line_before"
other=$(cells | awk -v l="$letter" '$2 != l { print $1; exit }')
click_cell "$other"
click_at 3 30
sleep 0.5
prompt_line_is "$line_before" || fail "a click elsewhere typed something"
click_cell "$last" 1
expect_line "$line_before $last"
echo "--- the pane's rows while the Positions are placed by clicks:"
tm capture-pane -p -e -t "$session" -S 2 -E 6 | cat -v | head -n 5

# --- Tab: the next letter's cells nearest first, cycling, none on the line
tm send-keys -t "$session" C-u
expect_line "$positions"
first_letter=$(cells_of "${word:0:1}")
read -r -a firsts <<<"$first_letter"
tm send-keys -t "$session" Tab
expect_line "$positions  ${firsts[0]}"
if ((${#firsts[@]} > 1)); then
  tm send-keys -t "$session" Tab
  expect_line "$positions  ${firsts[1]}"
  tm send-keys -t "$session" BSpace
  tm send-keys -t "$session" C-u
  tm send-keys -t "$session" Tab
  expect_line "$positions  ${firsts[0]}"
fi
# the second letter, nearest to the first Position by the game's distance
nearest=$(cells_of "${word:1:1}" | xargs -n1 | grep -vx "${firsts[0]}" |
  awk -v f="${firsts[0]}" '{ dr = int($1 / 25) - int(f / 25); dc = $1 % 25 - f % 25;
    printf "%.6f %05d %d\n", sqrt(dr * dr + dc * dc), $1, $1 }' | sort -k1,1n -k2,2n | awk '{ print $3 }' | xargs)
read -r -a near <<<"$nearest"
tm send-keys -t "$session" Space Tab
expect_line "$positions  ${firsts[0]}  ${near[0]}"
if ((${#near[@]} > 1)); then
  tm send-keys -t "$session" Tab
  expect_line "$positions  ${firsts[0]}  ${near[1]}"
fi
echo "--- the pane while Tab places the Positions:"
tm capture-pane -p -e -t "$session" -S 2 -E 6 | cat -v | head -n 5
pane | grep -F "$positions" | cat -v

# --- the preview is what the game then gives (three moves)
play_move() { # $1 the position line; the preview read, then the points after the computer's turn
  local total_before=$2 preview gained
  tm send-keys -t "$session" C-u
  tm send-keys -t "$session" -l "$1"
  wait_until shows " varrebbe " || fail "no preview for '$1'"
  preview=$(pane | grep -o "varrebbe [0-9]* punt[io]" | grep -o "[0-9]*")
  offset=$(stat -c %s "$work/bytes")
  tm send-keys -t "$session" Enter
  wait_until last_line_is "$prompt" || fail "no word prompt after the move"
  after=$(pane | grep -o "GIOCATORE> [0-9]*" | grep -o "[0-9]*")
  gained=$((after - total_before))
  echo "--- move '$word' at '$1': preview $preview, the game gave $gained"
  ((preview == gained)) || fail "preview $preview, but the move gave $gained"
  # during the computer's turn the mouse was off: turned off after the line,
  # on again only at the next word prompt
  local since
  since=$(tail -c +"$((offset + 1))" "$work/bytes" | tr -d '\r' | cat -v)
  [[ $since == *'^[[?1006l^[[?1000l'*"PENSANDO"* ]] || [[ $since == *'^[[?1006l^[[?1000l'*"QUALE PAROLA"* ]] ||
    fail "mouse reporting not off before the computer's turn"
  [[ ${since%%QUALE PAROLA*} != *'^[[?1000h'* ]] || fail "mouse reporting on during the computer's turn"
  total=$after
}
total=0
play_move "${spots[0]} ${spots[1]} ${spots[2]}" "$total"
expect_mouse "1 1" "at the next word prompt"

for round in 2 3; do
  mapfile -t first < <(cells | head -n 3)
  word=""
  for cell in "${first[@]}"; do word+=${cell#* } && word=${word% *}; done
  read -r -a spots <<<"$(for cell in "${first[@]}"; do echo "${cell%% *}"; done | xargs)"
  type_line "$word"
  wait_for "LA CONFERMI? (S/N)"
  type_line S
  wait_until shows "$positions" || fail "no position line"
  play_move "${spots[0]} ${spots[1]} ${spots[2]}" "$total"
done

# --- Ctrl-Z turns the mouse off; fg turns it on again at the waiting prompt
tm send-keys -t "$session" C-z
wait_for "Stopped"
expect_mouse "0 0" "after Ctrl-Z"
type_line fg
wait_until last_line_is "$prompt" || fail "no word prompt after fg"
expect_mouse "1 1" "after fg at the word prompt"

# --- the exit leaves it off
type_line u
wait_for "ready>"
expect_mouse "0 0" "after the exit"

# --- --senza-mouse and SPIRALETTO_MOUSE=0 never turn it on
for how in "'$bin' --seed 4242 --senza-mouse" "SPIRALETTO_MOUSE=0 '$bin' -m"; do
  tm send-keys -t "$session" -l "clear" && tm send-keys -t "$session" Enter
  type_line "$how"
  wait_for "Press any key to continue"
  tm send-keys -t "$session" Space
  wait_for "SCEGLI TRA LE OPZIONI SOPRA ELENCATE:"
  type_line 3
  wait_for "LA CONFERMI? (s/n)"
  type_line s
  wait_for "Premi un tasto per continuare..."
  tm send-keys -t "$session" Space
  wait_for "SCEGLI L'OPZIONE O IL LIVELLO CHE PREFERISCI:"
  type_line 5
  wait_until last_line_is "$prompt" || fail "no word prompt ($how)"
  sleep 0.3
  mouse_is "0 0" || fail "mouse reporting on with $how"
  echo "--- mouse_any_flag mouse_sgr_flag at the word prompt with $how: $(mouse)"
  tm send-keys -t "$session" -l "${word:0:1}"
  wait_until eval '[[ -n $(marked R) ]]' || fail "no marks without the mouse ($how)"
  tm send-keys -t "$session" C-u
  type_line u
  wait_for "ready>"
done
grep -q $'\e\\[?1000h' "$work/bytes" || fail "mouse reporting was never asked for"
echo "ok"
