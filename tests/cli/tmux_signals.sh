#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP, each sent at three moments: at a line prompt
# (the line editor has the terminal), at a pause (single-key mode) and during
# the computer's turn.  Every time the terminal must come back as it was
# found (stty modes, the pane's default colours) and the program must end
# with status 128+n.
#
# Each case runs in its own session of a private tmux server.  The pane runs
# a small wrapper shell that records the terminal modes before and after the
# program, the program's pid and its exit status as the shell saw it, then
# waits so that the pane's colours can still be read.  tmux itself is not
# asked for the exit status: it may miss the SIGCHLD of a pane under load.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin signals line-editor
export SPIRALETTO_REGISTRO=0 XDG_STATE_HOME=$work/state # never the real home

session=

tty_of_pane() { tm display -p -t "$session" '#{pane_tty}'; }
# The program holds the terminal in single-key mode: the line editor's or a
# pause's (both turn canonical input off).
key_mode() { stty -F "$pane_tty" -a 2>/dev/null | grep -qw -- -icanon; }
colours() { tm display -p -t "$session" '#{pane_bg} #{pane_fg}'; }

# The program's state letter and its system call, from /proc: "R running"
# while it computes in user space.  Sets `state`; no subshell, so it is quick.
read_state() {
  local stat syscall
  read -r stat <"/proc/$pid/stat" 2>/dev/null || return 1
  read -r syscall _ <"/proc/$pid/syscall" 2>/dev/null || return 1
  stat=${stat##*) }
  state="${stat%% *} $syscall"
}

# ---- the moments: each leads the program there from its start

at_prompt() {
  wait_until shows "Press any key to continue" || fail "no intro"
  tm send-keys -t "$session" Space
  wait_until shows "SCEGLI TRA LE OPZIONI SOPRA ELENCATE:" || fail "no colour menu"
  wait_until key_mode || fail "the line editor never took the terminal"
}

at_pause() {
  wait_until shows "Press any key to continue" || fail "no intro"
  wait_until key_mode || fail "the pause never took the terminal"
}

# The computer's turn at level 8 lasts tens of milliseconds.  After "passo"
# the program is watched through /proc; once it computes, it is stopped
# (SIGSTOP), and it counts as caught in the turn when the thinking message
# stands on the pane and the next game screen has not come.  Stopped too
# early, it goes on; too late, the next turn is tried.  The signal is then
# sent to the stopped program and delivered as it continues.
in_computer_turn() {
  at_prompt
  type_line 3
  wait_until shows "LA CONFERMI? (s/n)" || fail "no colour preview"
  type_line s
  wait_until shows "Premi un tasto per continuare..." || fail "no pause after the colours"
  tm send-keys -t "$session" Space
  wait_until shows "SCEGLI L'OPZIONE O IL LIVELLO CHE PREFERISCI:" || fail "no main menu"
  type_line 8
  local turn state deadline
  for turn in 0 1 2 3; do
    wait_until shows "TURNO DI GIOCO: $turn >" || fail "no game screen of turn $turn"
    wait_until key_mode || fail "no line editor at turn $turn"
    type_line passo
    deadline=$((SECONDS + 60))
    while ((SECONDS < deadline)); do
      read_state || fail "the program is gone"
      if [[ $state != "R running" ]]; then
        # Waiting for input: before "passo" arrived, or after the turn.
        [[ $state == S* ]] && shows "TURNO DI GIOCO: $((turn + 1)) >" && break
        continue
      fi
      kill -STOP "$pid"
      wait_until grep -q '^State:.*stopped' "/proc/$pid/status" || fail "SIGSTOP"
      if shows "TURNO DI GIOCO: $((turn + 1)) >"; then
        kill -CONT "$pid"  # too late: this turn is over
        break
      fi
      shows "un attimo, sto pensando..." && return 0
      kill -CONT "$pid"  # too early: the turn has not begun
    done
  done
  fail "never caught the program during the computer's turn"
}

# ---- the cases

# One server for every case: it stays up between the sessions, so that a new
# session never meets a server on its way out.
tm -f /dev/null start-server \; set-option -g exit-empty off
cases=0
for moment in at_prompt at_pause in_computer_turn; do
  for signal in INT TERM HUP; do
    session=$signal-$moment
    number=$(kill -l "$signal")
    files=$work/$session
    tm new-session -d -s "$session" -x 200 -y 50 \
      "tmux -L $server wait-for go-$session; stty -g >'$files.before';
       sh -c 'echo \$\$ >\"$files.pid\"; TERM=xterm-256color exec \"$bin\"';
       echo \$? >'$files.tmp'; stty -g >'$files.after'; mv '$files.tmp' '$files.status';
       tmux -L $server wait-for end-$session"
    start_colours=$(colours)
    pane_tty=$(tty_of_pane)
    tm wait-for -S "go-$session"
    wait_until test -s "$files.pid" || fail "the program did not start"
    pid=$(<"$files.pid")

    "$moment"
    kill -s "$signal" "$pid"
    kill -CONT "$pid" 2>/dev/null

    wait_until test -e "$files.status" || fail "SIG$signal did not end the program"
    status=$(<"$files.status")
    ((status == 128 + number)) || fail "SIG$signal: exit status $status, not $((128 + number))"
    cmp -s "$files.before" "$files.after" ||
      fail "SIG$signal: terminal modes $(<"$files.after"), not $(<"$files.before")"
    [[ $(colours) == "$start_colours" ]] ||
      fail "SIG$signal: colours '$(colours)', not '$start_colours'"
    tm wait-for -S "end-$session"
    cases=$((cases + 1))
  done
done
echo "ok: $cases cases"
