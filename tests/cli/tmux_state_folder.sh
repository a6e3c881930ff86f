#!/usr/bin/env bash
# State folders as players have them, tried as an unprivileged user in
# folders of the test's own: each problem is said on the first screen after
# the intro, before a game is at stake; a folder that cannot be written
# still offers and resumes a game cut short, and says it will not be kept.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin state_folder
tmux_need_setpriv
chmod 755 "$work"
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
export SPIRALETTO_REGISTRO=1

# start NAME STATE: the program as user 65534 with XDG_STATE_HOME=STATE.
start() {
  session=$1
  tm -f /dev/null new-session -d -s "$1" -x 200 -y 50 \
    "tmux -L $server wait-for go_$1; XDG_STATE_HOME='$2' TERM=xterm-256color exec setpriv --reuid=65534 --regid=65534 --clear-groups '$bin' -s 1700000000"
  tm set-option -t "$1" remain-on-exit on
  tm wait-for -S "go_$1"
  pid=$(tm display -p -t "$1" '#{pane_pid}')
}
past_the_intro() {
  wait_for "Press any key to continue"
  tm send-keys -t "$session" Space
}

# state_of NAME: a state folder whose spiraletto/ belongs to user 65534.
state_of() {
  mkdir -p "$work/$1/spiraletto"
  chown 65534:65534 "$work/$1" "$work/$1/spiraletto"
}

# Each case: how the folder is made, then the words on the colour menu.
case=unwritable
state_of "$case"
chmod 500 "$work/$case/spiraletto"
start "$case" "$work/$case"
past_the_intro
wait_for "nella cartella $work/$case/spiraletto non si può scrivere (permesso negato)."
wait_for "MENU DEI COLORI"

case=another_user
mkdir -p "$work/$case/spiraletto"
chown 65534:65534 "$work/$case"
start "$case" "$work/$case"
past_the_intro
wait_for "la cartella $work/$case/spiraletto appartiene a un altro utente e per sicurezza non viene usata."
# The statistics say it as the game does.
stats=$(XDG_STATE_HOME="$work/$case" as_nobody "$bin" -S) || fail "-S failed"
[[ $stats == *"La cartella $work/$case/spiraletto appartiene a un altro utente e per sicurezza non viene usata: le partite giocate non vi si registrano."* ]] ||
  fail "-S does not say that the folder is another user's"

case=others_write
state_of "$case"
chmod 777 "$work/$case/spiraletto"
start "$case" "$work/$case"
past_the_intro
wait_for "Attenzione: altri utenti possono scrivere nella cartella $work/$case/spiraletto"

case=link_in_the_way
state_of "$case"
as_nobody touch "$work/$case/elsewhere"
as_nobody ln -s ../elsewhere "$work/$case/spiraletto/partita-in-corso"
start "$case" "$work/$case"
past_the_intro
# A notice is broken at blanks to fit the window: read as one run of words.
shows_words() { pane | tr '\n' ' ' | tr -s ' ' | grep -qF -- "$1"; }
for words in "(al suo posto c'è un collegamento simbolico, che per sicurezza non viene seguito)" \
  "Finché resta lì, le partite non si potranno riprendere se si interrompono."; do
  wait_until shows_words "$words" || fail "never shown: $words"
done

# A game cut short, then its folder made read-only: offered, resumed, told.
case=read_only
state_of "$case"
start "${case}_1" "$work/$case"
through_the_menus 5
wait_until last_line_is " QUALE PAROLA VUOI INSERIRE?" || fail "no game"
type_line passo
wait_for "TURNO DI GIOCO: 1 "
wait_until last_line_is " QUALE PAROLA VUOI INSERIRE?" || fail "no prompt of turn 1"
kill -KILL "$(pgrep -P "$pid")" 2>/dev/null || kill -KILL "$pid"
chmod 500 "$work/$case/spiraletto"
kept=$(cat "$work/$case/spiraletto/partita-in-corso")
start "${case}_2" "$work/$case"
past_the_intro
wait_for "Vuoi riprenderla da dove si era fermata? (S/n)"
shows "Turno di gioco: 1" || fail "not the game cut short"
shows "non si può scrivere: la partita interrotta si può riprendere, ma da qui in poi non" ||
  fail "not told that the game will not be kept"
tm send-keys -t "$session" Enter
wait_for "TURNO DI GIOCO: 1 "
wait_until last_line_is " QUALE PAROLA VUOI INSERIRE?" || fail "not resumed"
type_line u
# Nor can the record be written there: said, and read before the program ends.
wait_for "Partita non registrata: permesso negato ($work/$case/spiraletto/partite)."
wait_until last_line_is "Premi un tasto per continuare..." || fail "the record's notice does not wait"
tm send-keys -t "$session" Space
# And why the game will be offered again: its file cannot go.
wait_for "non si può scrivere: sarà proposta di nuovo al prossimo avvio."
tm send-keys -t "$session" Space
wait_until eval '[[ $(tm display -p -t "$session" "#{pane_dead}") == 1 ]]' || fail "did not end"
[[ $(cat "$work/$case/spiraletto/partita-in-corso") == "$kept" ]] || fail "the file changed"
echo PASS
