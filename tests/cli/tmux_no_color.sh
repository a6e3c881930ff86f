#!/usr/bin/env bash
# NO_COLOR set: the bytes the terminal receives up to the colour menu hold no
# colour sequence (neither the window's colours nor SGR colours), and the
# window keeps the terminal's own colours; the colour the player picks in the
# menu is then set, as the player asked for it.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin no_color
session=no_color

colours() { tm display -p -t "$session" '#{pane_bg} #{pane_fg}'; }

tm -f /dev/null new-session -d -s "$session" -x 160 -y 50 \
  "tmux -L $server wait-for go; NO_COLOR=1 TERM=xterm-256color SPIRALETTO_REGISTRO=0 '$bin'"
tm set-option -t "$session" remain-on-exit on
tm pipe-pane -t "$session" "cat >'$work/bytes'"
start_colours=$(colours)
tm wait-for -S go

wait_for "Press any key to continue"
tm send-keys -t "$session" Space
wait_for "SCEGLI TRA LE OPZIONI SOPRA ELENCATE:"
# The window's colours (OSC 10, 11) or SGR colours (30-49, 90-107).
if grep -aqP '\x1b\](10|11);|\x1b\[[0-9;]*(3|4|9|10)[0-9](;[0-9;]*)?m' "$work/bytes"; then
  fail "colour sequences before the colour menu: $(grep -aoP '\x1b[]\[][0-9;?#A-Fa-f]*' "$work/bytes" | sort -u | cat -v | tr '\n' ' ')"
fi
[[ $(colours) == "$start_colours" ]] || fail "the window's colours changed: $(colours)"

type_line 3
wait_for "LA CONFERMI? (s/n)"
wait_until eval '[[ $(colours) == "#000000 #00ffff" ]]' || fail "the chosen colours were not set: $(colours)"
echo "ok"
