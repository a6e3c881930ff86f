#!/usr/bin/env bash
# --rivedi through the built program, in a temporary XDG_STATE_HOME: with no
# finished game, with only a game recorded by an older release (a record
# line and no moves), and after a game played in plain mode, its review
# printed into a pipe.  The game's own transcript is the one it always was.
set -u
bin=${1:?usage: review_plain.sh path/to/spiraletto}
# shellcheck source=plain_lib.bash
source "$(dirname "$0")/plain_lib.bash"
plain_test_begin
export SPIRALETTO_REGISTRO=1
review() { XDG_STATE_HOME=$1 "$bin" "${@:2}" 2>"$work/err" | cat; }

state=$work/empty
out=$(review "$state" --rivedi)
[[ $out == "Nessuna partita finita da rivedere." ]] || fail "no game: $out"
[[ -s $work/err ]] && fail "no game: stderr $(cat "$work/err")"

# A record line as the first release wrote it (ten fields), and no moves.
state=$work/older
mkdir -p "$state/spiraletto"
printf '1\t2025-03-01T10:00:00Z\t5\t0\t400\t380\tvinta\t9\tCASA\t75\t12345\n' \
  >"$state/spiraletto/partite"
out=$(review "$state" -R)
[[ $out == *"(2025-03-01T10:00:00Z) è stata giocata con una versione che non ne teneva le mosse"* ]] ||
  fail "older record: $out"

# A game at level 5: two words found on the screen would need a reader;
# passes until it is over are enough to have a review of every turn.
state=$work/played
printf '%s\n' "" 3 s "" 5 passo passo passo passo passo passo n |
  XDG_STATE_HOME=$state timeout 120 "$bin" --seed 20240501 >"$work/game.out" 2>"$work/game.err"
[[ -s $work/game.err ]] && fail "game: stderr $(cat "$work/game.err")"
printf '%s\n' "" 3 s "" 5 passo passo passo passo passo passo n |
  SPIRALETTO_REGISTRO=0 timeout 120 "$bin" --seed 20240501 >"$work/unkept.out" 2>/dev/null
cmp -s "$work/game.out" "$work/unkept.out" || fail "keeping the moves changed the transcript"
out=$(review "$state" --rivedi)
[[ $out == *"REVISIONE DELLA PARTITA finita il "*", livello 5 ALTO"* ]] || fail "review heading: $out"
[[ $out == *"Lo stesso tabellone: spiraletto --seed 20240501, poi il livello 5 ALTO."* ]] ||
  fail "the review's Board: $out"
# Every line fits 80 columns (characters, as the terminal counts them).
while IFS= read -r line; do
  (($(LC_ALL=C.UTF-8 wc -m <<<"$line") - 1 <= 80)) || fail "review line over 80 columns: $line"
done <<<"$out"
(($(grep -c ' passo (0) ' <<<"$out") >= 5)) || fail "a line per pass: $out"
[[ $out == *"Hai colto il 0% di quanto offriva il tabellone, turno per turno."* ]] ||
  fail "share: $out"
[[ -s $work/err ]] && fail "review: stderr $(cat "$work/err")"

# Recording off: nothing to look at, said so, exit 0.
out=$(SPIRALETTO_REGISTRO=0 XDG_STATE_HOME=$state "$bin" --rivedi)
[[ $out == *"disattivata"* ]] || fail "recording off: $out"

plain_test_end
