#!/usr/bin/env bash
# End of input at every read of the menus, in plain mode: whatever read finds
# the input ended (a line or a pause), the program writes "\n" and ends with
# status 0.  A last line without "\n" still counts as an answer.
set -u
bin=${1:?usage: eof_plain.sh path/to/spiraletto}

answers=("" "abc" "" "4" "n" "07" "s" "" "b" "" "x" "")
out=$(mktemp)
trap 'rm -f "$out"' EXIT
export SPIRALETTO_REGISTRO=0 # never the real home
failures=0

# Runs the program on the bytes of $1; checks status 0 and a final "\n".
check() {
  local name=$1 input=$2
  printf '%s' "$input" | timeout 60 "$bin" >"$out" 2>/dev/null
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "$name: exit status $status" >&2
    failures=$((failures + 1))
  elif [ "$(tail -c 1 "$out" | od -An -c | tr -d ' ')" != '\n' ]; then
    echo "$name: output does not end in a line break" >&2
    failures=$((failures + 1))
  fi
}

input=""
for ((k = 0; k <= ${#answers[@]}; k++)); do
  check "after $k answers" "$input"
  [ "$k" -lt "${#answers[@]}" ] && input+="${answers[k]}"$'\n'
done

# The last answer without its line end still counts: "07" is previewed and
# "s" confirms it, so the confirmation's pause is what meets the end.
check "unterminated last line" $'\nx\n\n07\ns'
if ! grep -q "L'OPZIONE 7 , LA CONFERMI? (s/n) " "$out" ||
  ! cmp -s <(tail -c 35 "$out") <(printf '\n Premi un tasto per continuare...\n'); then
  echo "unterminated last line: not taken as the answer" >&2
  failures=$((failures + 1))
fi

# "\r\n" line ends: "07\r" is the answer 07.
check "CRLF line ends" $'\r\n07\r\ns\r\n'
grep -q "L'OPZIONE 7 , LA CONFERMI" "$out" || {
  echo "CRLF line ends: 07 not understood" >&2
  failures=$((failures + 1))
}

[ "$failures" -eq 0 ]
