#!/usr/bin/env python3
"""Reads a game screen on standard input, in its full form (a letter and its
Position every six columns) or its compact one (a row's first Position, then
a letter every two columns, under two rulers that number the columns at
their letters; a ruler that misleads reads as no Board), and prints the Board's 625 cells on one line:
the letter, or "." for a blank cell.  With arguments WORD, also prints the
Position of the word's first letter in reading order and of its second
letter nearest to it (by the distance that scores the move)."""
import math
import re
import sys

FULL_ROW = re.compile(r"^ ((?:[A-Za-z ][ 0-9X]{5}){25})\s*$")
COMPACT_ROW = re.compile(r"^([ 0-9]{3}) ((?:[A-Za-z.] ){24}[A-Za-z.])")


def rulers_read_true(lines, top):
    """The two lines over the compact grid name each column at its letter:
    a cell's Position is its row's number plus that column's number."""
    if top < 2:
        return False
    for column in range(25):
        at = 4 + 2 * column
        ruler = lines[top - 2 + column % 2]
        number = re.match(r"[0-9]+", ruler[at:])
        if ruler[at - 1 : at] != " " or not number or int(number.group(0)) != column:
            return False
    return True


def board(lines):
    full = [m.group(1) for m in map(FULL_ROW.match, lines) if m]
    if len(full) >= 25:
        rows = [[r[6 * c] for c in range(25)] for r in full[-25:]]
    else:
        compact = [m for m in map(COMPACT_ROW.match, lines) if m]
        rows = [[m.group(2)[2 * c] for c in range(25)] for m in compact[-25:]]
        if [int(m.group(1)) for m in compact[-25:]] != list(range(0, 625, 25)):
            return None
        if len(compact) >= 25 and not rulers_read_true(lines, lines.index(compact[-25].string)):
            return None
    cells = "".join("".join(r) for r in rows).replace(" ", ".")
    return cells if len(cells) == 625 else None


def main():
    cells = board(sys.stdin.read().split("\n"))
    if cells is None:
        sys.exit(1)
    print(cells)
    if len(sys.argv) > 1:
        word = sys.argv[1]
        first = cells.index(word[0])
        seconds = [p for p, c in enumerate(cells) if c == word[1] and p != first]
        hop = lambda p: math.hypot(p // 25 - first // 25, p % 25 - first % 25)
        print(first, min(seconds, key=hop))


main()
