#!/usr/bin/env bash
# Plain mode keeps no game in progress: a game cut short by end of input
# leaves no file, and a file left by a game on a terminal is neither offered
# nor touched; the transcript is the same byte for byte.
set -u
bin=${1:?usage: recovery_plain.sh path/to/spiraletto}
# shellcheck source=plain_lib.bash
source "$(dirname "$0")/plain_lib.bash"
plain_test_begin at-once
export SPIRALETTO_REGISTRO=1 XDG_STATE_HOME=$work/state
folder=$work/state/spiraletto

answers=$'\n3\ns\n\n5\npasso\n'
"$bin" -s 1700000000 <<<"$answers" >"$work/first" 2>&1 || fail "exit status $?"
[[ ! -e $folder/partita-in-corso ]] || fail "plain mode wrote the file of the game in progress"

mkdir -p "$folder"
printf 'spiraletto partita-in-corso 1\nversione %s\nseme 7\ninizio 2024-05-01T10:20:30Z\nriga 3\nriga s\ntasto\nriga 5\n' \
  "${SPIRALETTO_VERSION:-1.1.0}" >"$folder/partita-in-corso"
cp "$folder/partita-in-corso" "$work/kept"
"$bin" -s 1700000000 <<<"$answers" >"$work/second" 2>&1 || fail "exit status $?"
cmp -s "$work/first" "$work/second" || fail "the transcript changed with a file in place"
cmp -s "$folder/partita-in-corso" "$work/kept" || fail "plain mode touched the file"
[[ $(find "$folder" -name 'partita-in-corso*' | wc -l) == 1 ]] || fail "plain mode set a file aside"
echo "ok: no file written, none offered or touched, the same transcript"
