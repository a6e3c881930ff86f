#!/usr/bin/env bash
# A friend's challenge through the built program in plain mode, recording in
# a temporary XDG_STATE_HOME: a finished game's code from --rivedi, the same
# Board dealt by --sfida from it (its plain transcript unchanged but for the
# challenge's own screen, its verdict and reply code on standard error), the
# record's line and -S; then damaged codes refused with status 2.
set -u
bin=${1:?usage: challenge_plain.sh path/to/spiraletto}
# shellcheck source=plain_lib.bash
source "$(dirname "$0")/plain_lib.bash"
plain_test_begin at-once
export SPIRALETTO_REGISTRO=1 XDG_STATE_HOME=$work/state
record=$work/state/spiraletto/partite

# Five passes end the game at level 5; "n" ends the program.
passes=(passo passo passo passo passo passo n)
printf '%s\n' "" 3 s "" 5 "${passes[@]}" | timeout 120 "$bin" --seed 777 >"$work/sent.out" 2>"$work/sent.err" ||
  fail "the seeded game ended badly"
code=$("$bin" --rivedi | sed -n "/^ Codice di sfida, per un amico/{n;s/^ //p}")
[[ $code =~ ^1[0-9A-HJKMNP-TV-Z]{3}(-[0-9A-HJKMNP-TV-Z]{1,4})+$ ]] || fail "no code from --rivedi: '$code'"
((${#code} <= 64)) || fail "a code of ${#code} characters"

# The same Board from the code, pasted as a chat program may mangle it: the
# game's screens are those of the seeded game, the main menu's level answer
# being the challenge screen's key.
mangled=$(tr 'A-Z' 'a-z' <<<"${code//-/ }")
printf '%s\n' "" 3 s "" "" "${passes[@]}" | timeout 120 "$bin" --sfida "$mangled" >"$work/answered.out" 2>"$work/answered.err" ||
  fail "the challenge ended badly"
strip_menus() { sed -n '/ \{70\}SPIRALETTO$/,$p' "$1" | sed '1s/.*SPIRALETTO$/SPIRALETTO/'; }
cmp -s <(strip_menus "$work/sent.out") <(strip_menus "$work/answered.out") ||
  fail "the challenge's game screens differ from the seeded game's"
grep -q "^ SFIDA sul tabellone 777, livello 5> ALTO\.$" "$work/answered.out" || fail "no challenge screen"
grep -q "SFIDA: " "$work/answered.out" && fail "the race line in plain mode"
want_err="spiraletto: SFIDA PAREGGIATA: 0 a 0, in 5 turni contro 5
spiraletto: Codice di risposta: $code"
[[ $(cat "$work/answered.err") == "$want_err" ]] || fail "stderr: $(cat "$work/answered.err")"
t=$'\t'
[[ $(tail -n 1 "$record") == *"${t}${code}${t}${code}" ]] || fail "record line: $(tail -n 1 "$record")"
"$bin" -S | sed -n '/^SFIDE  *GIOCATE/{n;p}' | grep -qE '^ +1 +0 +0 +1 +0$' || fail "-S: $("$bin" -S)"

# Codes that cannot be played: one line saying why, the hint, status 2, no
# game.  The damaged ones come from the code above; the later version, the
# level 9 and the other word set are codes of fixed fields, each with its
# check (the version and the level are read before the words).
changed=${code:0:5}$([[ ${code:5:1} == Z ]] && echo Y || echo Z)${code:6}
swapped=${code:0:1}${code:2:1}${code:1:1}${code:3}
[[ $swapped == "$code" ]] && swapped=${code:0:6}${code:7:1}${code:6:1}${code:8}
damaged="spiraletto: il codice non torna: controlla di averlo copiato intero"
refusals=(
  "$changed|$damaged"
  "$swapped|$damaged"
  "${code:0:${#code}-1}|$damaged"
  "${code}0|$damaged"
  "#$code|$damaged"
  "2000-062A-HWSP-0501-2WR|spiraletto: il codice è di una versione più recente del gioco (formato 2, questo programma legge fino al 1): serve spiraletto aggiornato per giocarlo"
  "1000-062C-HWSP-0504-277|spiraletto: il codice chiede il livello 9, che non esiste: i livelli vanno da 1 a 8"
  "1000-062A-HWRP-050E-KK3|spiraletto: il codice è di una partita giocata con un altro insieme di parole (impronta WR, qui *): serve la versione di spiraletto di chi ti sfida"
)
for row in "${refusals[@]}"; do
  bad=${row%%|*} want=${row#*|}
  "$bin" --sfida "$bad" </dev/null >"$work/bad.out" 2>"$work/bad.err"
  status=$?
  ((status == 2)) || fail "$bad: status $status"
  [[ -s $work/bad.out ]] && fail "$bad: a game started"
  # shellcheck disable=SC2053 # the expected line may hold a pattern
  [[ $(head -n 1 "$work/bad.err") == $want && $(wc -l <"$work/bad.err") -eq 2 ]] ||
    fail "$bad: $(cat "$work/bad.err")"
done
"$bin" --sfida "$code" -s 5 </dev/null 2>"$work/seed.err"
(($? == 2)) && grep -q "^spiraletto: --sfida e --seed non vanno insieme" "$work/seed.err" ||
  fail "--sfida with --seed: $(cat "$work/seed.err")"
plain_test_end
echo "challenge: code $code played back, damaged codes refused"
