#!/usr/bin/env bash
# The colour probe at start-up must never show: the program is started many
# times in a fresh tmux pane, and every time the intro's first line must be
# blank (the terminal's answers to the colour query, had they been echoed,
# would stand there) and nothing of the answers may appear anywhere, nor in
# the colour menu's answer line after the intro's pause.  Each start is then
# ended by end of input (Ctrl-D on the empty answer).  Every start is tried;
# the count of clean ones is reported.
set -u
bin=$(realpath "$1")
starts=${2:-24}
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin probe

session=


# One server for every start: it stays up between the sessions.
tm -f /dev/null start-server \; set-option -g exit-empty off
blank=0
for ((start = 1; start <= starts; start++)); do
  session=start-$start
  files=$work/$session
  tm new-session -d -s "$session" -x 200 -y 50 \
    "tmux -L $server wait-for go-$session; TERM=xterm-256color '$bin';
     echo \$? >'$files.tmp'; mv '$files.tmp' '$files.status';
     tmux -L $server wait-for end-$session"
  tm wait-for -S "go-$session"
  wait_until shows "Press any key to continue..." || fail "no intro"
  screen=$(pane)
  first=$(head -n 1 <<<"$screen")
  if [[ -n ${first// /} ]] || grep -qE '11;|\[\?[0-9;]*c' <<<"$screen"; then
    echo "start $start: $(grep -m 1 -E '11;|\[\?[0-9;]*c' <<<"$screen" | cat -v)" >&2
  else
    blank=$((blank + 1))
  fi
  tm send-keys -t "$session" Space
  wait_until shows "SCEGLI TRA LE OPZIONI SOPRA ELENCATE:" || fail "no colour menu"
  last_line_is " SCEGLI TRA LE OPZIONI SOPRA ELENCATE:" || fail "something leaked into the answer"
  tm send-keys -t "$session" C-d
  wait_until test -e "$files.status" || fail "end of input did not end the program"
  status=$(<"$files.status")
  ((status == 0)) || fail "exit status $status at end of input, not 0"
  tm wait-for -S "end-$session"
done
echo "intro's first line blank in $blank of $starts starts"
((blank == starts)) || exit 1
echo "ok"
