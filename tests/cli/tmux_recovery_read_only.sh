#!/usr/bin/env bash
# A game cut short in a state folder that its owner made read-only (0500,
# the record still writable), as an unprivileged user: at the first start
# the game is offered and declined (or taken and finished), and it is
# recorded; the second and third starts do not offer it again, and the
# record holds it once.  Needs root (to become nobody) and setpriv.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin recovery_read_only
tmux_need_setpriv
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if ! "${as_nobody[@]}" test -x "$bin"; then
  echo "SKIP: the unprivileged user cannot run $bin"
  exit 77
fi
chmod 0711 "$work"  # the test's own folder: nobody passes through to its home

# start STATE: the program as nobody in a fresh session; the pane's process
# is the program itself.
runs=0
start() {
  runs=$((runs + 1))
  session=run$runs
  rm -f "$work/status"
  tm -f /dev/null new-session -d -s "$session" -x 200 -y 50 \
    "tmux -L $server wait-for go_$session; ${as_nobody[*]} env XDG_STATE_HOME='$1' \
TERM=xterm-256color SPIRALETTO_REGISTRO=1 '$bin'; echo \$? >'$work/status'"
  tm wait-for -S "go_$session"
  wait_until shows "Premi un tasto" || fail "no intro"
  tm send-keys -t "$session" x
}
type_line() {
  tm send-keys -t "$session" -l "$1"
  tm send-keys -t "$session" Enter
}
key_at_pause() { wait_until shows "Premi un tasto" || fail "no pause: $1"; tm send-keys -t "$session" x; }

# A game at level 4 cut by SIGKILL after the player's first pass.
cut_game() {
  start "$1"
  wait_until shows "SCEGLI TRA LE OPZIONI" || fail "no colour menu"
  type_line 3
  wait_until shows "(s/n)" || fail "no colour question"
  type_line s
  key_at_pause "the colours"
  wait_until shows "LIVELLO" || fail "no main menu"
  type_line 4
  wait_until shows "QUALE PAROLA VUOI INSERIRE?" || fail "no prompt"
  type_line passo
  wait_until shows "PAROLE DEL GIOCATORE: passo" || fail "the pass was not played"
  # The program is the pane's shell's one child (setpriv and env exec it).
  local shell program
  shell=$(tm display -p -t "$session" '#{pane_pid}')
  program=$(pgrep -P "$shell") || fail "the program is not running"
  kill -KILL "$program"
  expect_exit_status 137
  [[ -f $1/spiraletto/partita-in-corso ]] || fail "no file of the game cut short"
  "${as_nobody[@]}" sh -c ": >>'$1/spiraletto/partite'; chmod 0500 '$1/spiraletto'"
}
game_over() { shows "HA VINTO" || shows "HANNO PAREGGIATO"; }
prompt_or_end() { last_line_is " QUALE PAROLA VUOI INSERIRE?" || game_over; }
record_lines() { wc -l <"$1/spiraletto/partite"; }

for answer in n S; do
  case="offer answered $answer"
  state=$work/state-$answer
  mkdir "$state"
  chown 65534:65534 "$state"
  cut_game "$state"
  for n in 1 2 3; do
    start "$state"
    if ((n == 1)); then
      wait_until shows "(S/n)" || fail "the game was not offered at the first start"
      shows "non si può scrivere: la partita interrotta si può riprendere" ||
        fail "not told that the folder cannot be written"
      type_line "$answer"
      if [[ $answer == S ]]; then
        # Passes until the game is over: the computer's pass or the sixth.
        for _ in $(seq 8); do
          wait_until prompt_or_end || fail "no prompt"
          game_over && break
          type_line passo
        done
        # The notices under the result, each waiting for a key.
        told=0
        for _ in $(seq 100); do
          shows "non sarà più proposta" && told=1
          shows "VUOI GIOCARE DI NUOVO?" && break
          pane | grep -q "Premi un tasto per continuare...$" && tm send-keys -t "$session" x
          sleep 0.2
        done
        ((told)) || fail "not told that the file stays"
        wait_until shows "VUOI GIOCARE DI NUOVO?" || fail "no question to play again"
        type_line N
      else
        wait_until shows "non sarà più proposta" || fail "not told that the file stays"
        key_at_pause "the notice"
        wait_until shows "SCEGLI TRA LE OPZIONI" || fail "no colour menu after the decline"
        tm send-keys -t "$session" C-d
      fi
    else
      wait_until shows "SCEGLI TRA LE OPZIONI" || fail "start $n: no colour menu"
      shows "Vuoi riprenderla" && fail "start $n: a settled game offered again"
      tm send-keys -t "$session" C-d
    fi
    expect_exit_status 0
    (($(record_lines "$state") == 1)) || fail "start $n: $(record_lines "$state") lines in the record"
  done
  grep -qE $'\t[0-9a-f]{16}\t[^\t]+\t[^\t]+$' "$state/spiraletto/partite" || fail "the line has no identity"
  "${as_nobody[@]}" chmod 0700 "$state/spiraletto"
done
echo "ok"
