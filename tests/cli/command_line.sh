#!/usr/bin/env bash
# The command line through the built program: a table of good and bad
# command lines (exit status, what stdout and stderr must hold), then --seed:
# the same seed deals the same Board twice, another seed another Board.
set -u
bin=${1:?usage: command_line.sh path/to/spiraletto}
version=${SPIRALETTO_VERSION:?the build passes the project version}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SPIRALETTO_REGISTRO=0 XDG_STATE_HOME=$work/state
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

hint="Prova 'spiraletto --help' per maggiori informazioni."
usage_head='Uso: spiraletto [OPZIONE]...'
# Each row: status | first line of stdout ('' = empty) | first line of stderr
# ('' = empty) | the arguments, one per '|'-separated field after these.
cases=(
  "0|$usage_head||--help"
  "0|$usage_head||-h"
  "0|$usage_head||--he"
  "0|$usage_head||-h|--bogus"
  "0|spiraletto $version||--version"
  "0|spiraletto $version||-V"
  "0|spiraletto $version||--seed=7|-V"
  "0|spiraletto $version||-s7|-V"
  "0|spiraletto $version||-s|0007|--version"
  "0|spiraletto $version||-r|--rigoroso|-V"
  "0|spiraletto $version||-rs7|-V"
  "0|Nessuna partita registrata finora.||-S|--rig"
  "2||spiraletto: l'opzione --rigoroso non accetta argomenti|--rigoroso=1"
  "2||spiraletto: opzione non riconosciuta: '--bogus'|--bogus"
  "2||spiraletto: opzione non riconosciuta: '-x'|-x"
  "2||spiraletto: argomento non previsto: '--version'|--|--version"
  "2||spiraletto: argomento non previsto: 'extra'|extra"
  "2||spiraletto: argomento non previsto: '-'|-"
  "2||spiraletto: argomento non previsto: '--help'|--|--help"
  "2||spiraletto: l'opzione --seed richiede un argomento|--seed"
  "2||spiraletto: l'opzione -s richiede un argomento|-s"
  "2||spiraletto: seme non valido: '' (serve un intero da 0 a 4294967295)|--seed="
  "2||spiraletto: seme non valido: 'abc' (serve un intero da 0 a 4294967295)|--seed|abc"
  "2||spiraletto: seme non valido: '-1' (serve un intero da 0 a 4294967295)|-s|-1"
  "2||spiraletto: seme non valido: '+5' (serve un intero da 0 a 4294967295)|-s+5"
  "2||spiraletto: seme non valido: '4294967296' (serve un intero da 0 a 4294967295)|--seed|4294967296"
  "2||spiraletto: seme non valido: '99999999999999999999999' (serve un intero da 0 a 4294967295)|-s|99999999999999999999999"
  "2||spiraletto: l'opzione --version non accetta argomenti|--version=2"
  "0|Nessuna partita registrata finora.||--statistiche"
  "0|Nessuna partita registrata finora.||-S"
  "0|Nessuna partita registrata finora.||--stat"
  "0|Nessuna partita registrata finora.||-s|5|-S"
  "0|$usage_head||-S|--help"
  "2||spiraletto: l'opzione --statistiche non accetta argomenti|--statistiche=1"
  "2||spiraletto: opzione non riconosciuta: '-x'|-Sx"
  "2||spiraletto: opzione ambigua: '--s' (--seed, --senza-mouse, --sfida, --statistiche)|--s"
  "2||spiraletto: opzione ambigua: '--s=5' (--seed, --senza-mouse, --sfida, --statistiche)|--s=5"
  "2||spiraletto: opzione non riconosciuta: '--=x'|--=x"
  "2||spiraletto: opzione non riconosciuta: '--bogus=3'|--bogus=3"
  "0|$usage_head||--oggi|--help"
  "0|$usage_head||-oh"
  "2||spiraletto: l'opzione --oggi non accetta argomenti|--oggi=1"
  "2||spiraletto: --oggi e --seed non vanno insieme: il seme del tabellone del giorno è la data|--oggi|--seed|20261221"
  "2||spiraletto: --oggi e --seed non vanno insieme: il seme del tabellone del giorno è la data|-s5|-o"
  "2||spiraletto: una sola azione per volta: -S e -R non vanno insieme|-S|-R"
  "2||spiraletto: una sola azione per volta: --rivedi e --statistiche non vanno insieme|--rivedi|--statistiche"
  "2||spiraletto: una sola azione per volta: -o e -S non vanno insieme|-oS"
  "2||spiraletto: una sola azione per volta: --oggi e --sfida non vanno insieme|--oggi|--sfida|X"
  "0|Nessuna partita registrata finora.||-S|-S"
  "2||spiraletto: l'opzione --sfida richiede un argomento|--sfida"
  "2||spiraletto: il codice non torna: controlla di averlo copiato intero|--sfida|1234-5678"
  "2||spiraletto: il codice non torna: controlla di averlo copiato intero|--sfida="
)

for row in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$row"
  want_status=${fields[0]} want_out=${fields[1]} want_err=${fields[2]}
  args=("${fields[@]:3}")
  [[ $row == *'|' ]] && args+=("") # a trailing empty argument
  "$bin" "${args[@]}" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  got_out=$(head -n 1 "$work/out") got_err=$(head -n 1 "$work/err")
  label="spiraletto ${args[*]@Q}"
  ((status == want_status)) || fail "$label: status $status, expected $want_status"
  [[ $got_out == "$want_out" ]] || fail "$label: stdout '$got_out', expected '$want_out'"
  [[ $got_err == "$want_err" ]] || fail "$label: stderr '$got_err', expected '$want_err'"
  if ((want_status == 2)); then
    [[ $(sed -n 2p "$work/err") == "$hint" && $(wc -l <"$work/err") -eq 2 ]] ||
      fail "$label: stderr is not the error line and the hint"
  fi
done

# --help: every option listed, no line over 79 columns.
"$bin" --help >"$work/help"
for option in --seed --rigoroso --senza-mouse --oggi --statistiche --help --version; do
  grep -q -- "^  -., $option" "$work/help" || fail "--help does not list $option"
done
awk 'length > 79 { exit 1 }' "$work/help" || fail "--help has a line over 79 columns"
# Standard output that cannot be written is an error, not a silent success.
if [[ -w /dev/full ]]; then
  for option in --version --help --statistiche; do
    "$bin" "$option" >/dev/full 2>/dev/null && fail "$option into /dev/full exited 0"
  done
fi

# The game screen's 25 Board rows (151 columns each) for a seed, reached
# through the intro, the colour menu and the main menu; then end of input.
board() {
  printf '%s\n' "" 3 s "" 5 | timeout 60 "$bin" "$@" 2>/dev/null | awk 'length == 151' | head -n 25
}
board --seed 12345 >"$work/a"
board -s 12345 >"$work/b"
board --seed=54321 >"$work/c"
(($(wc -l <"$work/a") == 25)) || fail "no game screen with --seed 12345"
cmp -s "$work/a" "$work/b" || fail "seed 12345 dealt two different Boards"
cmp -s "$work/a" "$work/c" && fail "seeds 12345 and 54321 dealt the same Board"

# The manual page's synopsis names every option that --help lists, and no other.
manual=$(dirname "$0")/../../man/spiraletto.6
synopsis=$(sed -n '/^\.SH SINTASSI/,/^\.SH /p' "$manual" | grep -o '\\-[A-Za-z]' | tr -d '\\-' | sort -u)
listed=$("$bin" --help | grep -oE '^  -[A-Za-z],' | tr -dc 'A-Za-z\n' | sort -u)
[[ -n $listed && $synopsis == "$listed" ]] ||
  fail "the manual's synopsis names '$(echo $synopsis)', --help lists '$(echo $listed)'"

((failures == 0)) || exit 1
echo "command line: ${#cases[@]} command lines and the seeded Boards as expected"
