#!/usr/bin/env bash
# The board of the day through the built program in plain mode, with the
# record on in a temporary XDG_STATE_HOME: the day line in place of the main
# menu, one game of the day (the next start shows its result to share, the
# same text each time), practice recorded as an ordinary game, the day's
# streaks in --statistiche, and the Board of the day's --seed.
set -u
bin=${1:?usage: today_plain.sh path/to/spiraletto}
# shellcheck source=plain_lib.bash
source "$(dirname "$0")/plain_lib.bash"
plain_test_begin
export SPIRALETTO_REGISTRO=1 XDG_STATE_HOME=$work/state
record=$XDG_STATE_HOME/spiraletto/partite
# today NAME ANSWER...: one run with --oggi; stdout into $work/NAME.
today() {
  local name=$1
  shift
  printf '%s\n' "$@" | timeout 120 "$bin" --oggi >"$work/$name" 2>"$work/$name.err" ||
    fail "$name: exit status $?"
}
# The first share text in a transcript: from its first line to the command.
share() { awk '/^SPIRALETTO del giorno /{p=1} p{print} p && /^spiraletto --oggi$/{exit}' "$1"; }

day_before=$(date +%Y%m%d)
# The day's game: a pass, then given up; the next game is the offer of
# practice, declined.
today first "" 3 s "" "" passo nuovo n
day_after=$(date +%Y%m%d)
grep -q "^ IL TABELLONE DEL GIORNO: " "$work/first" || fail "no day line"
grep -q "SCEGLI L'OPZIONE O IL LIVELLO" "$work/first" && fail "the main menu was shown"
(($(wc -l <"$record") == 1)) || fail "the day's game left $(wc -l <"$record") lines"
IFS=$'\t' read -r -a fields <"$record"
[[ ${fields[13]} == "$day_before" || ${fields[13]} == "$day_after" ]] ||
  fail "the day's field is '${fields[13]}'"
[[ ${fields[10]} == "${fields[13]}" && ${fields[11]} == 1 && ${fields[14]} =~ ^LP$ ]] ||
  fail "the day's game line: ${fields[*]}"
share "$work/first" >"$work/share1"
(($(wc -l <"$work/share1") == 5)) || fail "share text: $(cat "$work/share1")"
grep -q "^Abbandonata al turno 1, " "$work/share1" || fail "a day's game given up: $(cat "$work/share1")"

# Started again: the result and its share text, then practice.
today second "" s 3 s "" "" passo nuovo n
share "$work/second" >"$work/share2"
cmp -s "$work/share1" "$work/share2" || fail "the share text changed"
grep -q "Partita di allenamento" "$work/second" || fail "no practice game"
(($(wc -l <"$record") == 2)) || fail "practice left no line"
IFS=$'\t' read -r -a fields < <(tail -n 1 "$record")
# Practice plays by the day's words (strict), but is no day's game.
[[ ${fields[13]} == - && ${fields[14]} == - && ${fields[11]} == 1 ]] ||
  fail "practice recorded as: ${fields[*]}"
(($(grep -c "già stata giocata" "$work/second") == 2)) ||
  fail "after practice the day's result is not shown again"

# --statistiche: one day played, not won.
"$bin" --statistiche >"$work/stats" || fail "--statistiche failed"
grep -q "^PARTITE DEL GIORNO (--oggi)$" "$work/stats" || fail "no section of the day's games"
grep -q "^Giorni giocati: 1, vinti: 0$" "$work/stats" || fail "days: $(cat "$work/stats")"

# The Board of the day is that of --seed YYYYMMDD at the day's level.
board() { awk 'length == 151' | head -n 25; }
level=$(grep -o "livello [2-8]>" "$work/first" | head -n 1 | tr -dc 2-8)
printf '%s\n' "" 3 s "" "$level" | "$bin" --seed "${fields[10]}" 2>/dev/null | board >"$work/seeded"
SPIRALETTO_REGISTRO=0 today board_run "" 3 s "" ""
board <"$work/board_run" >"$work/dealt"
(($(wc -l <"$work/dealt") == 25)) || fail "no Board with --oggi"
cmp -s "$work/seeded" "$work/dealt" || fail "--oggi and --seed ${fields[10]} dealt different Boards"

plain_test_end
echo "board of the day: the day line, one game a day, its share text, practice and -S as expected"
