#!/usr/bin/env bash
# tools/screenshot still draws the README's picture from the game as it is:
# it gets through the intro, the menus and a turn (it stops, showing the pane,
# when a screen no longer reads as it expects), and the SVG it writes is
# well-formed, in the window's colours, with the game screen's text on it.
# Its reading of SGR colours is checked on lines made for it, since the
# game's own screen in tmux sets the window's colours instead.
set -u
bin=$(realpath "$1")
tools=$(dirname "$0")/../../tools
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$tools/screenshot" "$bin" "$work/shot.svg" || { echo "FAIL: the script did not finish" >&2; exit 1; }

python3 - "$work/shot.svg" "$tools/screenshot" <<'EOF' || exit 1
import importlib.machinery, importlib.util, sys
import xml.etree.ElementTree as ET

ns = {"s": "http://www.w3.org/2000/svg"}
root = ET.parse(sys.argv[1]).getroot()
words = [t.text for t in root.iterfind(".//s:text", ns)]
faults = []
for expected in ["SPIRALETTO", "PUNTEGGI:", "COMPUTER:", "INSERIRE?"]:
    if expected not in words:
        faults.append(f"no text {expected!r}")
# The computer's last word stands on the Board in lower case, each letter
# followed by X.
if not any(w and w.islower() for w in words) or not any(w and set(w) == {"X"} for w in words):
    faults.append("no lower-case word of the computer's on the Board")
window = root.find("s:rect", ns).get("fill")
if window != "#000000":  # colour option 3: black window, light blue letters
    faults.append(f"window {window}")

loader = importlib.machinery.SourceFileLoader("screenshot", sys.argv[2])
found = importlib.util.spec_from_loader("screenshot", loader)
shot = importlib.util.module_from_spec(found)
loader.exec_module(shot)
# Each line: the column of its cell "x", its colours (None: the window's
# own), and whether it is reversed.
cases = [
    ("plain", "ab x", 3, None, None, False),
    ("wide letter", "\u65e5x", 2, None, None, False),
    ("16 colours", "\x1b[31;44mx", 0, "#cd0000", "#0000ee", False),
    ("bright", "\x1b[93;100mx", 0, "#ffff00", "#7f7f7f", False),
    ("256 colours", "\x1b[38;5;196;48;5;244mx", 0, "#ff0000", "#808080", False),
    ("true colour", "\x1b[38;2;1;2;3mx", 0, "#010203", None, False),
    ("reset by 0", "\x1b[31;7ma\x1b[0mx", 1, None, None, False),
    ("reset by 39", "\x1b[31m\x1b[39mx", 0, None, None, False),
    ("reverse", "\x1b[7mx", 0, None, None, True),
    ("other escapes", "\x1b]11;#000000\x07\x1b[Kx", 0, None, None, False),
]
for name, line, column, fg, bg, reverse in cases:
    got = [(c, k[0], k[1], k[6]) for c, char, k in shot.cells_of(line) if char == "x"]
    if got != [(column, fg, bg, reverse)]:
        faults.append(f"{name}: {got}")
if faults:
    sys.exit("FAIL: " + "; ".join(faults))
EOF
echo "ok: the picture is drawn"
