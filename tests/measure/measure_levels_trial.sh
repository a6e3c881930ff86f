#!/usr/bin/env bash
# The measuring program itself, as CONTRIBUTING tells to run it for a quick
# trial: two levels and a few games, its fit and its counts printed, no file
# written; the counts it printed fitted again give the same table; the
# options it refuses.
set -u
tool=$(realpath "${1:?usage: measure_levels_trial.sh path/to/measure-levels}")
# shellcheck source=../cli/plain_lib.bash
source "$(dirname "$0")/../cli/plain_lib.bash"
plain_test_begin
cd "$work" || exit 1

"$tool" --levels 1-2 --games 10 --threads 2 >trial.out 2>trial.err
status=$?
((status == 0)) || fail "trial: exit status $status: $(cat trial.err)"
for row in '^LEVEL +COMPUTER +PLAYER.S SIDE +GAMES$' \
  '^ELEMENTARE +1000 ± 0 +[0-9]+ ± [0-9]+ +40$' \
  '^FACILE +[0-9]+ ± [0-9]+ +[0-9]+ ± [0-9]+ +40$' \
  '^10 games per pair at least, 2 threads, [0-9]+ s$'; do
  grep -qE "$row" trial.out || fail "trial: no line /$row/ in: $(cat trial.out)"
done
# Every pair once, each with its ten games.
counts=$(sed -n '/^Counts:$/,/^$/p' trial.out | grep -E '^[12] [12] 10 [0-9]+\.[05]$')
(($(wc -l <<<"$counts") == 4)) || fail "trial: the counts: $(cat trial.out)"
for file in ./* ./.*; do
  [[ -e $file && $file != ./trial.* && $file != ./. && $file != ./.. ]] && fail "trial: wrote $file"
done

# The counts as printed, fitted again without playing: the same ratings.
sed -n '/^Counts:$/,/^$/p' trial.out >counts.txt
"$tool" --counts counts.txt >refit.out 2>refit.err || fail "refit: $(cat refit.err)"
diff <(sed -n '1,3p' trial.out) <(sed -n '1,3p' refit.out) >/dev/null ||
  fail "refit: another table: $(cat refit.out)"

# A table for the game needs all eight levels; misuse is said on stderr.
"$tool" --levels 1-2 --games 1 --out table.cpp >/dev/null 2>out.err
status=$?
((status == 2)) || fail "--out on two levels: exit status $status"
grep -q -- "--out needs all eight levels" out.err || fail "--out on two levels: $(cat out.err)"
[[ -e table.cpp ]] && fail "--out on two levels wrote the table"
for bad in "--games 0" "--levels 2-1" "--levels 1-9" "--threads x" "--games"; do
  # shellcheck disable=SC2086 # the options are split on purpose
  "$tool" $bad >/dev/null 2>bad.err
  status=$?
  ((status == 2)) || fail "$bad: exit status $status"
  grep -q '^usage: measure-levels' bad.err || fail "$bad: $(cat bad.err)"
done
printf 'not a table\n' >junk.txt
"$tool" --counts junk.txt >/dev/null 2>junk.err
status=$?
((status == 1)) || fail "--counts of junk: exit status $status"
grep -q "no table of counts in junk.txt" junk.err || fail "--counts of junk: $(cat junk.err)"
plain_test_end
