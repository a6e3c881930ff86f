#!/usr/bin/env bash
# The game in the window it is given.  At 80 x 30, 100 x 35 and 151 x 44 the
# Board read off the pane (compact under the full size, full from it) is,
# cell for cell, the Board that plain mode deals from the same seed; a move
# typed from the rulers (80 x 30), one made by clicks (100 x 35) and one by
# Tab (151 x 44) each score what plain mode gives for it.  At 80 x 30 the
# window goes to the full size and back at the word prompt and at the
# position line, the line being typed kept; at 100 x 35 a mouse report cut
# in two by a pause types nothing; below 80 x 30 the size notice names the
# compact screen's size.  With a notice above the Board, on either screen,
# a click on each corner cell types that cell's letter.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin compact line-editor
command -v python3 >/dev/null || {
  echo "SKIP: python3 is not installed"
  exit 77
}
export SPIRALETTO_REGISTRO=0 XDG_STATE_HOME=$work/state # never the real home
cells_of=$(dirname "$(realpath "$0")")/board_cells.py
readonly seed=4242 prompt=" QUALE PAROLA VUOI INSERIRE?"
readonly positions=" INSERISCI UNA SERIE DI POSIZIONI NUMERICHE SEPARATE DA SPAZI:"

# ---- what plain mode deals and scores
plain() { printf '%s\n' "" 3 s "" 5 "$@" u | "$bin" --seed "$seed" 2>/dev/null; }
expected=$(plain | python3 "$cells_of" | head -n 1) || fail "no Board in plain mode"
word=
for candidate in DO RE MI FA LA SI TE DI; do
  [[ $expected == *${candidate:0:1}* && $expected == *${candidate:1:1}* ]] && word=$candidate && break
done
[[ -n $word ]] || fail "the Board spells no word of the list"
read -r first second < <(plain | python3 "$cells_of" "$word" | tail -n 1)
points=$(plain "$word" "$first $second" | grep -o "GIOCATORE> [0-9]*" | tail -n 1)
[[ $points != "GIOCATORE> 0" ]] || fail "plain mode gave no points for $word $first $second"
echo "--- seed $seed: $word at $first $second, then $points"

pane_size_is() { [[ $(stty size <"$(tm display -p -t "$session" '#{pane_tty}')") == "$2 $1" ]]; }
resize() {
  tm resize-window -t "$session" -x "$1" -y "$2"
  wait_until pane_size_is "$1" "$2" || fail "the pane never became $1 x $2"
}
board_is_dealt() { [[ $(pane | python3 "$cells_of" 2>/dev/null | head -n 1) == "$expected" ]]; }
compact_shown() { shows "POSIZIONE=RIGA+COLONNA" && ! shows " PUNTEGGI: " && board_is_dealt; }
full_shown() { game_screen_shown && board_is_dealt; }
line_is() { # the last line starting as $1 does is exactly $1
  [[ $(pane | grep -F -- "${1:0:30}" | tail -n 1 | sed -e 's/ *$//') == "$1" ]]
}
expect_line() { wait_until line_is "$1" || fail "the line is not '$1'"; }
# The terminal's column and row (from 1) of cell $1 on the form shown.
# $2: the row of the Board's top row, when a notice stands above it.
click_cell() {
  local p=$1 top=${2:-3} x y
  if shows " PUNTEGGI: "; then x=$((2 + 6 * (p % 25))); else x=$((5 + 2 * (p % 25))); fi
  y=$((top + p / 25))
  tm send-keys -t "$session" -l $'\e[<0;'"$x;$y"'M'
  tm send-keys -t "$session" -l $'\e[<0;'"$x;$y"'m'
}

start() { # $1 x $2: a game at level 5 in a window of that size, on a server of its own
  tm kill-server 2>/dev/null
  server=spiraletto_compact_$1_$$
  session=s$1x$2
  tm -f /dev/null new-session -d -s "$session" -x "$1" -y "$2" \
    "tmux -L $server wait-for go$1; TERM=xterm-256color '$bin' --seed $seed; sleep 60"
  tm set-option -g window-size manual
  tm wait-for -S "go$1"
  through_the_menus 5
  wait_until line_is "$prompt" || fail "no word prompt at $1 x $2"
}

# ---- 80 x 30: compact; a move typed from the rulers, across resizes
start 80 30
case=80x30
wait_until compact_shown || fail "no compact screen with the dealt Board"
echo "--- the compact screen at 80 x 30:"
pane | sed -e 's/ *$//'
tm send-keys -t "$session" -l "${word:0:1}"
resize 151 44
wait_until full_shown || fail "no full screen after the window grew"
expect_line "$prompt ${word:0:1}"
resize 80 30
wait_until compact_shown || fail "no compact screen after the window shrank"
expect_line "$prompt ${word:0:1}"
tm send-keys -t "$session" -l "${word:1:1}"
tm send-keys -t "$session" Enter
expect_line "$positions"
tm send-keys -t "$session" -l "$first "
resize 151 44
wait_until full_shown || fail "no full screen at the position line"
expect_line "$positions  $first"
resize 80 30
wait_until compact_shown || fail "no compact screen at the position line"
expect_line "$positions  $first"
type_line "$second"
wait_for "$points"
resize 60 20
wait_for "Dimensioni necessarie:      80 colonne x 30 righe"

# ---- 100 x 35: compact; a split mouse report; a move by clicks
start 100 35
case=100x35
wait_until compact_shown || fail "no compact screen with the dealt Board"
tm send-keys -t "$session" -l $'\e[<0;'
sleep 0.3 # longer than a key's bytes may take
tm send-keys -t "$session" -l '20;3M'
tm send-keys -t "$session" -l "${word:0:1}"
expect_line "$prompt ${word:0:1}"
tm send-keys -t "$session" BSpace
expect_line "$prompt"
click_cell "$first"
click_cell "$second"
expect_line "$prompt $word"
tm send-keys -t "$session" Enter
expect_line "$positions  $first $second"
tm send-keys -t "$session" Enter
wait_for "$points"

# ---- 151 x 44: the full screen; a move by Tab
start 151 44
case=151x44
wait_until full_shown || fail "no full screen with the dealt Board"
type_line "$word"
expect_line "$positions"
tm send-keys -t "$session" Tab
expect_line "$positions  $first"
tm send-keys -t "$session" Space Tab # a Tab right after a Tab offers the next cell instead
expect_line "$positions  $first  $second"
tm send-keys -t "$session" Enter
wait_for "$points"
# ---- a notice above the Board, on either screen: clicks on the corner cells
# map to the cells drawn under it.  A copy that looked at the state folder
# before another copy began its game says so above its first screen.
corner_letters() {
  local p text=
  for p in 0 24 600 624; do [[ ${expected:p:1} != . ]] && text+=${expected:p:1}; done
  echo "$text"
}
# The row of the pane where the Board's top row stands.
board_top() {
  pane | grep -n -m 1 -E "^  0 [A-Za-z.] |^ [A-Za-z] 0    " | cut -d: -f1
}
under_a_notice() { # $1 x $2
  local this=spiraletto_compact_notice_$1_$$ other=spiraletto_compact_other_$1_$$ top
  tm kill-server 2>/dev/null
  rm -rf "$work/shared"
  local program="TERM=xterm-256color XDG_STATE_HOME='$work/shared' SPIRALETTO_REGISTRO=1 '$bin' --seed $seed; sleep 60"
  for server in "$this" "$other"; do
    tm -f /dev/null new-session -d -s game -x "$1" -y "$2" "tmux -L $server wait-for go; $program"
    tm set-option -g window-size manual
    tm wait-for -S go
  done
  session=game
  server=$this
  wait_for "Press any key to continue"
  tm send-keys -t game Space
  wait_for "SCEGLI TRA LE OPZIONI SOPRA ELENCATE:"
  server=$other
  through_the_menus 5
  wait_until line_is "$prompt" || fail "no word prompt in the other copy"
  tm kill-server
  server=$this
  from_the_colour_menu 5
  wait_until line_is "$prompt" || fail "no word prompt at $1 x $2"
  [[ $(pane | head -n 1) == " Questa partita non si potrà riprendere"* ]] || fail "no notice above the Board"
  wait_until board_is_dealt || fail "no Board under the notice"
  top=$(board_top)
  ((top > 3)) || fail "the Board is not under the notice"
  for p in 0 24 600 624; do click_cell "$p" "$top"; done
  expect_line "$prompt $(corner_letters)"
}
case="notice at 80x32"
under_a_notice 80 32
case="notice at 151x46"
under_a_notice 151 46
echo "ok"
