#!/usr/bin/env bash
# The Italian dictionary on a real terminal, through the console that keeps
# a game for recovery: an ordinary game shows its verdict on a word before
# the question; a game under --rigoroso says so on the score line and
# refuses a word that no dictionary knows, without the question, with a
# reason that a terminal outside UTF-8 shows too.
set -u
bin=$(realpath "$1")
# shellcheck source=tmux_lib.bash
source "$(dirname "$0")/tmux_lib.bash"
tmux_test_begin italian
session=italian
if ! ldd "$bin" 2>/dev/null | grep -q libhunspell; then
  echo "SKIP: the program was built without Hunspell"
  exit 77
fi
found=
IFS=: read -r -a folders <<<"${DICPATH:-}"
for folder in "${folders[@]}" /usr/share/hunspell /usr/share/myspell /usr/share/myspell/dicts; do
  [[ -n $folder && -r $folder/it_IT.aff && -r $folder/it_IT.dic ]] && found=1
done
if [[ -z $found ]]; then
  echo "SKIP: no Hunspell it_IT dictionary (apt-get install hunspell-it)"
  exit 77
fi
export SPIRALETTO_REGISTRO=1 XDG_STATE_HOME=$work/state

tm -f /dev/null new-session -d -s italian -x 200 -y 50 \
  "tmux -L $server wait-for go; export LANG=C.UTF-8; unset LC_ALL LC_CTYPE;
   TERM=xterm-256color '$bin' -s 42 && TERM=xterm-256color '$bin' -s 42 -r &&
   LC_ALL=C TERM=xterm-256color '$bin' -s 42 -r;
   echo \$? >'$work/status.tmp'; mv '$work/status.tmp' '$work/status'"
tm set-option -t italian remain-on-exit on
tm wait-for -S go

warning=" ATTENZIONE! Non conosco la parola: MANGIAVAMO -->Verifica che sia nel vocabolario d'italiano e segua le regole del gioco."
through_the_menus 5
wait_for "QUALE PAROLA VUOI INSERIRE?"
shows "RIGOROSO" && fail "an ordinary game shown as strict"
type_line MANGIAVAMO
wait_for " È una forma del verbo mangiare, non un nome: le regole vogliono che si rifiuti. LA CONFERMI? (S/N)"
pane | grep -qxF -- "$warning" || fail "the warning is not a line of its own"
type_line N
wait_for "TURNO DI GIOCO: 0"
type_line u

through_the_menus 5
wait_for "QUALE PAROLA VUOI INSERIRE?"
shows "LIVELLO: (ALTO)st RIGOROSO >LETTERE NEL TABELLONE: 150" || fail "no strict mode on the score line"
type_line ZQZQV
wait_for " ERRORE! NESSUN DIZIONARIO CONOSCE LA PAROLA ZQZQV: IN MODALITÀ RIGOROSA NON SI PUÒ GIOCARE, RIPETI!"
shows "LA CONFERMI? (S/N)" && fail "a strict game asked to confirm ZQZQV"
wait_for "Premi un tasto per continuare..."
tm send-keys -t italian Space
wait_for "TURNO DI GIOCO: 0"
type_line MANGIAVAMO
wait_for " ERRORE! MANGIAVAMO È UNA FORMA DEL VERBO MANGIARE: IN MODALITÀ RIGOROSA NON SI PUÒ GIOCARE, RIPETI!"
wait_for "Premi un tasto per continuare..."
tm send-keys -t italian Space
wait_until last_line_is " QUALE PAROLA VUOI INSERIRE?" || fail "no new screen after the pause"
type_line u

# Outside UTF-8 the reason keeps its accents as the game's screens write them.
through_the_menus 5
wait_for "QUALE PAROLA VUOI INSERIRE?"
type_line TAVOLI
wait_for " ERRORE! TAVOLI E' IL PLURALE DI TAVOLO: IN MODALITA' RIGOROSA NON SI PUO' GIOCARE, RIPETI!"
wait_for "Premi un tasto per continuare..."
tm send-keys -t italian Space
wait_until last_line_is " QUALE PAROLA VUOI INSERIRE?" || fail "no new screen after the pause"
# An accented capital that the encoding lacks is told, and stays in the word.
type_line "CITTÀ"
wait_for "la codifica dei caratteri in uso (LC_CTYPE) non li ammette. Il tabellone non ha lettere accentate"
wait_for " ERRORE! CITT? HA CARATTERI CHE IL TABELLONE NON HA: SOLO LE LETTERE DALLA A ALLA Z, SENZA ACCENTI"
wait_for "Premi un tasto per continuare..."
tm send-keys -t italian Space
wait_until last_line_is " QUALE PAROLA VUOI INSERIRE?" || fail "no new screen after the pause"
type_line u
expect_exit_status 0
echo "verdict before the question, strict mode shown and kept, reasons readable outside UTF-8, an accent there told"
