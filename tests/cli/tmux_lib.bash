# Sourced by the tmux tests: the private server and the polling helpers.
# The sourcing script sets `server`, the name of its private tmux server, and
# `session`, the session whose pane the helpers read and type into.

tm() { tmux -L "$server" "$@"; }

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
