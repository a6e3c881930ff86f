#!/usr/bin/env bash
# A crash at the word prompt (SIGSEGV, SIGABRT) gives the terminal back as it
# was found: the terminal modes (stty), the shell's screen (the alternate
# screen off), the pane's own colours, mouse reporting off, and bracketed
# paste off (a paste into the shell afterwards arrives without the markers).
# The program still ends by its signal (status 128+n), and the shell's screen
# says that the game in progress is kept.
#
# The pane runs a small wrapper shell: it records the modes before and after
# the program and its exit status, then reads one pasted line, then shows
# what a player would look at (the modes and the pane's state) and waits.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin crash line-editor
# The record on, in the test's own folder: the game at the prompt is kept,
# and the crash says so on the shell's screen.
export SPIRALETTO_REGISTRO=1 XDG_STATE_HOME=$work/state # never the real home
# Under AddressSanitizer a SIGSEGV would end in its report and status 1;
# here the signal's own ending is what is checked.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0

session=
key_mode() { stty -F "$pane_tty" -a 2>/dev/null | grep -qw -- -icanon; }
colours() { tm display -p -t "$session" '#{pane_bg} #{pane_fg}'; }
alternate() { tm display -p -t "$session" '#{alternate_on}'; }
mouse() { tm display -p -t "$session" '#{mouse_any_flag} #{mouse_sgr_flag}'; }

tm -f /dev/null start-server \; set-option -g exit-empty off
for signal in SEGV ABRT; do
  session=$signal
  case=$signal
  number=$(kill -l "$signal")
  files=$work/$session
  tm new-session -d -s "$session" -x 200 -y 50 \
    "tmux -L $server wait-for go-$session; stty -g >'$files.before'; ulimit -c 0;
     sh -c 'echo \$\$ >\"$files.pid\"; TERM=xterm-256color exec \"$bin\"';
     echo \$? >'$files.tmp'; stty -g >'$files.after'; mv '$files.tmp' '$files.status';
     IFS= read -r pasted; printf '%s' \"\$pasted\" >'$files.pasted';
     echo \"status \$(cat '$files.status')\"; stty -a | head -n 4;
     tmux -L $server wait-for end-$session"
  start_colours=$(colours)
  pane_tty=$(tm display -p -t "$session" '#{pane_tty}')
  tm wait-for -S "go-$session"
  wait_until test -s "$files.pid" || fail "the program did not start"
  pid=$(<"$files.pid")

  through_the_menus 1
  wait_for "QUALE PAROLA VUOI INSERIRE?"
  wait_until key_mode || fail "the line editor never took the terminal"
  [[ $(alternate) == 1 ]] || fail "the game is not on the alternate screen"
  [[ $(colours) != "$start_colours" ]] || fail "the game's colours were never set"
  wait_until eval '[[ $(mouse) == "1 1" ]]' || fail "mouse reporting is not on at the word prompt"
  kill -s "$signal" "$pid"

  wait_until test -e "$files.status" || fail "SIG$signal did not end the program"
  status=$(<"$files.status")
  ((status == 128 + number)) || fail "exit status $status, not $((128 + number))"
  cmp -s "$files.before" "$files.after" ||
    fail "terminal modes $(<"$files.after"), not $(<"$files.before")"
  [[ $(alternate) == 0 ]] || fail "the alternate screen is still on"
  [[ $(mouse) == "0 0" ]] || fail "mouse reporting still on: $(mouse)"
  [[ $(colours) == "$start_colours" ]] || fail "colours '$(colours)', not '$start_colours'"
  tm set-buffer -b line "PASTED"
  tm paste-buffer -p -b line -t "$session"
  tm send-keys -t "$session" Enter
  wait_until test -e "$files.pasted" || fail "the shell never read the paste"
  [[ $(<"$files.pasted") == PASTED ]] ||
    fail "bracketed paste still on: $(cat -v "$files.pasted")"
  wait_for "status $status"
  shows "SPIRALETTO: la partita è conservata: riprende al prossimo avvio di spiraletto." ||
    fail "no word on the shell that the game is kept"
  rm -f "$work/state/spiraletto/partita-in-corso"
  echo "--- SIG$signal, the pane after it (pane_bg/fg '$(colours)', alternate_on $(alternate)):"
  pane | sed -e 's/ *$//' -e '/^$/d'
  tm wait-for -S "end-$session"
done
echo "ok"
