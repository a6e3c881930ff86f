#!/usr/bin/env python3
"""Reads a pane captured with `tmux capture-pane -p -e` on standard input and
prints the Board's cells, one a line: the Position, its letter, and how it
is marked (R reverse video, U underlined, - neither)."""
import re
import signal
import sys

BOARD_ROW = re.compile(r"^ ([A-Z ][ 0-9X]{5}){25}$")


def cells_of(line):
    """The visible text of a captured line and each column's marks."""
    text, looks = [], []
    reverse = underline = False
    i = 0
    while i < len(line):
        if line[i] == "\x1b":
            match = re.match(r"\x1b\[([0-9;:]*)m", line[i:])
            if match:
                params = match.group(1).split(";") if match.group(1) else ["0"]
                j = 0
                while j < len(params):
                    p = params[j]
                    if p in ("", "0"):
                        reverse = underline = False
                    elif p == "7":
                        reverse = True
                    elif p == "27":
                        reverse = False
                    elif p == "4" or p.startswith("4:"):
                        underline = p != "4:0"
                    elif p == "24":
                        underline = False
                    elif p in ("38", "48", "58"):
                        j += 2 if j + 1 < len(params) and params[j + 1] == "5" else 4
                    j += 1
                i += len(match.group(0))
                continue
            other = re.match(r"\x1b[\[\]][^a-zA-Z\\]*[a-zA-Z\\]", line[i:])
            i += len(other.group(0)) if other else 1
            continue
        text.append(line[i])
        looks.append("R" if reverse else "U" if underline else "-")
        i += 1
    return "".join(text).rstrip("\n"), looks


def main():
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # read by head: its end is no fault
    for raw in sys.stdin.read().split("\n"):
        text, looks = cells_of(raw)
        padded = text.ljust(151)
        if not BOARD_ROW.match(padded[:151]):
            continue
        for c in range(25):
            at = 1 + 6 * c
            letter = padded[at]
            number = padded[at + 2 : at + 5].strip()
            if letter.isupper() and number.isdigit():
                print(number, letter, looks[at] if at < len(looks) else "-")


if __name__ == "__main__":
    main()
