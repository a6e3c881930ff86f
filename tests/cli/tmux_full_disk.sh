#!/usr/bin/env bash
# A real full disk under a game on a terminal: a small tmpfs in a private
# mount namespace holds the state folder.  The disk fills before the game is
# dealt: the player is told that the game is not kept yet; once room is back
# the next move makes the file and the player is told; a clear, the help
# pages and another pass later the program is killed, and comes back at
# that last pass.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin full_disk
command -v unshare >/dev/null || {
  echo "SKIP: unshare is not installed"
  exit 77
}
if ! unshare -m sh -c "mount -t tmpfs -o size=64k tmpfs '$work'" 2>/dev/null; then
  echo "SKIP: no private mount namespace with tmpfs here (needs root)"
  exit 77
fi
export SPIRALETTO_REGISTRO=1
seed=1700000000
disk=$work/disk
mkdir "$disk"

# Inside the namespace: the tmpfs, a filler that fills it and frees it on
# the test's word, then the program twice, the first one killed by the test.
cat >"$work/inside.sh" <<INSIDE
mount -t tmpfs -o size=512k tmpfs '$disk' || exit 1
( until [ -e '$work/fill' ]; do sleep 0.05; done
  dd if=/dev/zero of='$disk/filler' bs=4k 2>/dev/null; touch '$work/filled'
  until [ -e '$work/free' ]; do sleep 0.05; done
  rm -f '$disk/filler'; touch '$work/freed' ) &
export XDG_STATE_HOME='$disk' TERM=xterm-256color
bash -c 'echo \$\$ >"$work/pid"; exec "$bin" -s $seed'
exec "$bin" -s $seed
INSIDE
session=disk
tm -f /dev/null new-session -d -s disk -x 200 -y 50 \
  "tmux -L $server wait-for go; exec unshare -m bash '$work/inside.sh'"
tm set-option -t disk remain-on-exit on
tm wait-for -S go

at_prompt_of_turn() {
  pane | grep -qF "TURNO DI GIOCO: $1 " && last_line_is " QUALE PAROLA VUOI INSERIRE?"
}
prompt_of_turn() { wait_until at_prompt_of_turn "$1" || fail "no prompt of turn $1"; }
at_prompt_or_pause() { at_prompt_of_turn 0 || last_line_is " Premi un tasto per continuare..."; }

wait_for "Press any key to continue"
tm send-keys -t disk Space
wait_for "SCEGLI TRA LE OPZIONI SOPRA ELENCATE:"
touch "$work/fill"
wait_until test -e "$work/filled" || fail "the disk was not filled"
type_line 3
wait_for "LA CONFERMI? (s/n)"
type_line s
wait_for "Premi un tasto per continuare..."
tm send-keys -t disk Space
wait_for "SCEGLI L'OPZIONE O IL LIVELLO CHE PREFERISCI:"
type_line 5
prompt_of_turn 0
shows "Questa partita per ora non si potrà riprendere se si interrompe: disco pieno" ||
  fail "not told that the game is not kept"
touch "$work/free"
wait_until test -e "$work/freed" || fail "the disk was not freed"
# The next move makes the file: the game is kept from here on.
type_line passo
wait_until last_line_is "Premi un tasto per continuare..." || fail "the notice does not wait"
shows "La partita è di nuovo al sicuro sul disco" || fail "not told that the game is kept again"
tm send-keys -t disk Space
prompt_of_turn 1
type_line C
prompt_of_turn 1
type_line passo
prompt_of_turn 2
kill -KILL "$(<"$work/pid")"
wait_for "Press any key to continue"
tm send-keys -t disk Space
wait_for "Vuoi riprenderla da dove si era fermata? (S/n)"
shows "Turno di gioco: 2" || fail "the offer is not at the last move kept"
tm send-keys -t disk Enter
prompt_of_turn 2
echo "PASS"
