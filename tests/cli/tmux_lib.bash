# Sourced by the tmux tests: the private server and the polling helpers.
# The sourcing script calls tmux_test_begin first, then sets `session`, the
# session whose pane the helpers read and type into.

# tmux_need_setpriv: skips the test (exit 77) unless it runs as root with
# setpriv at hand, which it needs to play as an unprivileged user.
tmux_need_setpriv() {
  if [[ $(id -u) != 0 ]] || ! command -v setpriv >/dev/null; then
    echo "SKIP: needs root and setpriv to play as an unprivileged user"
    exit 77
  fi
}

# tmux_test_begin NAME [line-editor]: skips the test (exit 77) where tmux is
# missing, or with "line-editor" where the program $bin was built without
# libedit; else names the private server after NAME, makes the folder
# `work`, and has both go away when the test ends.
tmux_test_begin() {
  command -v tmux >/dev/null || {
    echo "SKIP: tmux is not installed"
    exit 77
  }
  if [[ ${2:-} == line-editor ]] && ! ldd "$bin" 2>/dev/null | grep -q libedit; then
    echo "SKIP: the program was built without line editing (libedit)"
    exit 77
  fi
  server=spiraletto_$1_$$
  work=$(mktemp -d)
  trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
}

tm() { tmux -L "$server" "$@"; }

# Ends the test as failed: why, then the pane's last lines as they stand,
# control bytes shown (`case`, when set, names the case being run).
fail() {
  echo "FAIL${case:+ [$case]}: $*" >&2
  echo "--- the pane:" >&2
  tm capture-pane -p -J -t "$session" 2>/dev/null | sed -e 's/ *$//' -e '/^$/d' | tail -n 20 | cat -v >&2
  exit 1
}

# Waits for the program to end (the test's shell writes its status to
# $work/status) and fails unless the status is $1.
expect_exit_status() {
  local deadline=$((SECONDS + 60)) status
  until [[ -e $work/status ]]; do
    ((SECONDS < deadline)) || fail "the program did not end"
    sleep 0.1
  done
  status=$(<"$work/status")
  [[ $status == "$1" ]] || fail "exit status $status"
}

# Polls until "$@" succeeds; a minute at most, so that a loaded machine only
# makes the test slower.
wait_until() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

pane() { tm capture-pane -p -J -t "$session"; }
shows() { pane | grep -qF -- "$1"; }
# The last non-empty line is exactly $1: the cursor line, where a leaked
# answer would stand in the line being typed.
last_line_is() { [[ $(pane | sed -e 's/ *$//' -e '/^$/d' | tail -n 1) == "$1" ]]; }

type_line() {
  tm send-keys -t "$session" -l -- "$1"
  tm send-keys -t "$session" Enter
}

# Waits for the text on the pane; the test fails (its own `fail`) without it.
wait_for() { wait_until shows "$1" || fail "never shown: $1"; }

# From the intro to a game at level $1: a key, colour option 3 confirmed and
# its pause, then the level.
through_the_menus() {
  wait_for "Press any key to continue"
  tm send-keys -t "$session" Space
  from_the_colour_menu "$1"
}

# From the colour menu on: option 3 confirmed and its pause, then $1 at the
# main menu.
from_the_colour_menu() {
  wait_for "SCEGLI TRA LE OPZIONI SOPRA ELENCATE:"
  type_line 3
  wait_for "LA CONFERMI? (s/n)"
  type_line s
  wait_for "Premi un tasto per continuare..."
  tm send-keys -t "$session" Space
  wait_for "SCEGLI L'OPZIONE O IL LIVELLO CHE PREFERISCI:"
  type_line "$1"
}

# The game screen stands whole: the title, all 25 Board rows of 151 columns
# (a blank, then 25 cells of six), the scores and the question.
game_screen_shown() {
  local lines title r
  mapfile -t lines < <(pane)
  for title in "${!lines[@]}"; do [[ ${lines[title]} == *" SPIRALETTO" ]] && break; done
  [[ ${lines[title]-} == *" SPIRALETTO" ]] || return 1
  for ((r = 0; r < 25; r++)); do
    [[ ${lines[title + 2 + r]-} =~ ^\ ([A-Z\ ][\ 0-9X]{5}){25}$ ]] || return 1
  done
  shows " PUNTEGGI: " && shows "QUALE PAROLA VUOI INSERIRE?"
}

# The cursor's column on the pane.
cursor_column() { tm display -p -t "$session" '#{cursor_x}'; }
