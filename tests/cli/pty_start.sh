#!/usr/bin/env bash
# The start on a pseudo-terminal: a terminal that answers the colour probe
# gets the intro without a wait for late replies (a key typed right after
# the answer is the intro's key), and one that never answers still gets the
# intro once the probe has given up.  The work is done by pty_start.py.
set -u
bin=$(realpath "$1")
command -v python3 >/dev/null || {
  echo "SKIP: python3 is not installed"
  exit 77
}
here=$(dirname "$0")
python3 "$here/pty_start.py" "$bin" answer || exit 1
python3 "$here/pty_start.py" "$bin" silent || exit 1
