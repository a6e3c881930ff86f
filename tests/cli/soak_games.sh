#!/usr/bin/env bash
# Soak: many whole runs of the built program in plain mode, answered at
# random (valid words read off the drawn Board, bad words and position
# lines, every choice, very long lines, arbitrary bytes, early end of
# input).  Each run must end with status 0 and nothing on standard error,
# so under the ASan build no sanitizer report either.  The driver is
# soak_games.py; SPIRALETTO_SOAK_RUNS and SPIRALETTO_SOAK_LINES bound it.
set -u
bin=$1
if ! command -v python3 >/dev/null 2>&1; then
  echo "SKIP: python3 is not installed"
  exit 77
fi
exec python3 "$(dirname "$0")/soak_games.py" "$bin"
