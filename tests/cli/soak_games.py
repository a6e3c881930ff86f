#!/usr/bin/env python3
"""Soak test: many whole runs of the built program in plain mode.

Each run answers the program one line at a time, the way a player would: it
waits until the program blocks reading its standard input, looks at what the
program wrote since the last answer, and answers it with a random line
chosen for that question (valid words spelled from the Board drawn on the
game screen, invalid words, bad position lines, every choice, very long
lines, arbitrary bytes), then after a random number of answers it closes the
program's input.  Every run must end with exit status 0, its output ending
the line, and nothing on standard error (so no sanitizer report either).

Standard library only.  Usage: soak_games.py BINARY
Environment: SPIRALETTO_SOAK_RUNS (runs, default 30), SPIRALETTO_SOAK_LINES
(most answers per run, default 150), SPIRALETTO_SOAK_SEED (default 1),
SPIRALETTO_SOAK_KEEP (directory for the answers of failed runs).
"""

import fcntl
import os
import random
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

SIDE = 25
CELL = 6
ROW_WIDTH = 1 + SIDE * CELL  # a blank, then 25 cells of 6 characters
HANG_LIMIT = 600  # seconds without the program asking or ending: a hang

# Words the Dictionary holds, short enough to be found on most Boards.
KNOWN_WORDS = """
DO RE MI FA LA SI TE DI AGO ALA AMO APE BUE OCA ODE ORA ORO RIO SCI SOL USO
UVA ZIO ZOO ECO VIA ERA BAR ARA TRE SEI DUE UNO ALCE AREA BACO CANE CAPO CASO
DATA ESCA FOCA GIRO IDEA LANA LIRA MELA NOCE NOME ONDA PACE TIMO RANA ROSA
SALE SETA TELA TIPO VENA ZONA ALBA ANNO ARCO ARIA ARTE ASSE ATTO AURA CASA
CENA CERA PANE CODA CONO CORO COSA CURA DADO DONO ERBA FARO FASE FATO FILO
FINE GARA LAGO LATO LUCE LUNA MANO MARE MESE META MODO MOLO MURO NASO NAVE
NIDO NOTA ORSO ORTO OSSO PALO PERA PESO PINO POLO RAME RETE RISO SERA SOLE
TANA TORO VASO VELA VINO VOCE ACETO AMORE ASINO CARTA CORPO FIORE LATTE LIBRO
MONDO NOTTE PIANO PORTA PONTE SALTO SASSO TERRA TORRE TRENO SCALA PASTA
""".split()

LETTERS = "ABCDEFGHILMNOPQRSTUVZ"
CHOICES = ["C", "t", "aiuto", "passo", "nuovo", "u", ""]
# The result lines of a finished game.
RESULTS = [b"HA VINTO IL GIOCATORE!", b"HA VINTO IL COMPUTER!", b"HANNO PAREGGIATO!"]
# The questions the program asks, by a piece of their text; the one that
# stands last in the output is the one waiting for an answer.
PROMPTS = [
    "Premi un tasto per continuare...",
    "QUALE PAROLA VUOI INSERIRE?",
    "POSIZIONI NUMERICHE",
    "LA CONFERMI? (S/N)",
    "SCEGLI TRA LE OPZIONI",
    "LA CONFERMI? (s/n)",
    "SCEGLI L'OPZIONE O IL LIVELLO",
    "VUOI GIOCARE DI NUOVO?",
]


def syscall_readable():
    try:
        with open("/proc/self/syscall") as f:
            f.read()
        return True
    except OSError:
        return False


def blocked_reading_stdin(pid):
    """True when the process sits in read(0, ...)."""
    try:
        with open("/proc/%d/syscall" % pid) as f:
            fields = f.read().split()
    except OSError:
        return False
    return len(fields) > 1 and fields[0] == "0" and int(fields[1], 16) == 0


def unread_bytes(fd):
    buf = fcntl.ioctl(fd, termios.FIONREAD, struct.pack("i", 0))
    return struct.unpack("i", buf)[0]


def row_cells(line):
    """The 25 cells of a line shaped like a Board row, or None."""
    if len(line) != ROW_WIDTH or line[0] != " ":
        return None
    cells = [line[1 + c * CELL:1 + (c + 1) * CELL] for c in range(SIDE)]
    for cell in cells:
        if cell == " " * CELL:
            continue
        tail = cell[2:]
        if cell[1] != " ":
            return None
        if cell[0].isupper() and tail.strip().isdigit():
            continue
        if cell[0].islower() and tail.strip() and tail.strip("X ") == "":
            continue
        return None
    return cells


def parse_board(text):
    """The last Board drawn in `text`: {position: cell letter}, or None.

    A row is one blank and 25 cells of six characters: a letter in play is
    the letter, a blank and its Position left-aligned in four columns; a
    letter of the computer's last word is the lower-case letter, a blank and
    as many X as the Position has digits; an empty cell is six blanks.
    Raises ValueError when the Board prints a wrong Position.
    """
    lines = text.split("\n")
    shaped = [row_cells(line) for line in lines]
    board_rows = None
    run = 0
    for i, cells in enumerate(shaped):
        run = run + 1 if cells is not None else 0
        ends_run = i + 1 == len(shaped) or shaped[i + 1] is None
        if run == SIDE and ends_run:
            board_rows = shaped[i - SIDE + 1:i + 1]
    if board_rows is None:
        return None
    board = {}
    for r, cells in enumerate(board_rows):
        for c, cell in enumerate(cells):
            p = r * SIDE + c
            if cell == " " * CELL:
                continue
            expected = str(p) if cell[0].isupper() else "X" * len(str(p))
            if cell[2:] != expected.ljust(4):
                raise ValueError("cell %d printed as %r" % (p, cell))
            board[p] = cell[0]
    return board


class Player:
    """Chooses the answer to whatever the program asked last."""

    def __init__(self, rng, steady):
        self.rng = rng
        # A steady player mostly plays words and passes, so its games reach
        # their end; the others try everything.
        self.steady = steady
        self.board = {}
        self.word = None  # the word whose positions come next
        self.played = []
        self.games = 0  # levels chosen at the main menu

    def junk(self):
        r = self.rng
        kind = r.randrange(4)
        if kind == 0:  # arbitrary bytes, every one but the line end
            return bytes(r.choice([b for b in range(256) if b != 10])
                         for _ in range(r.randrange(1, 40)))
        if kind == 1:  # a very long line
            return (r.choice(["A", "9 ", "x", "\xe8"]) * r.randrange(1000, 20000)).encode("latin-1")
        if kind == 2:
            return r.choice(["", " ", "\r", "\t", "S ", " b", "si", "SI", "10", "-1", "0"]).encode()
        return r.choice(CHOICES).encode()

    def upper_cells(self):
        return [(p, c) for p, c in self.board.items() if c.isupper()]

    def spellable(self, word):
        counts = {}
        for _, c in self.upper_cells():
            counts[c] = counts.get(c, 0) + 1
        return all(word.count(ch) <= counts.get(ch, 0) for ch in set(word))

    def word_answer(self):
        r = self.rng
        roll = r.random()
        if self.steady:
            roll = roll * 0.4 if roll < 0.9 else roll
        if roll < 0.35 and self.board:
            known = [w for w in KNOWN_WORDS if w not in self.played and self.spellable(w)]
            if known and r.random() < 0.8:
                self.word = r.choice(known)
            else:  # letters of the Board the Dictionary may not know
                letters = [c for _, c in self.upper_cells()]
                r.shuffle(letters)
                self.word = "".join(letters[:r.randrange(2, 8)]) or "CASA"
            return self.word.encode()
        self.word = None
        if roll < 0.45:
            return b"passo"
        if roll < 0.62:
            return r.choice(["C", "t", "aiuto", "", "C", "t"]).encode()
        if roll < 0.64:
            return b"nuovo"
        if roll < 0.65:
            return b"u"
        if roll < 0.85:  # words that fail a check
            bad = r.choice([
                "casa", "Casa", "A", "ABCDEFGHILM", "PASSO", " passo", "c", "T",
                r.choice(self.played) if self.played else "MARE",
                "".join(r.choice(LETTERS) for _ in range(r.randrange(2, 11))),
            ])
            self.word = bad if bad.upper() == bad and 2 <= len(bad) <= 10 else None
            return bad.encode("latin-1")
        return self.junk()

    def positions_answer(self):
        r = self.rng
        word = self.word or "XX"
        cells = {}
        for p, c in self.upper_cells():
            cells.setdefault(c, []).append(p)
        chosen = []
        for ch in word:
            free = [p for p in cells.get(ch, []) if p not in chosen]
            if not free:
                chosen = None
                break
            chosen.append(r.choice(free))
        if chosen and r.random() < (0.95 if self.steady else 0.7):
            self.played.append(word)
            tokens = [str(p).zfill(r.choice([1, 1, 2, 3])) for p in chosen]
            sep = r.choice([" ", "  ", " " * 5])
            return (r.choice(["", " "]) + sep.join(tokens) + r.choice(["", "   "])).encode()
        n = len(word)
        marks = [p for p, c in self.board.items() if c.islower()]
        return r.choice([
            b"",
            " ".join(str(r.randrange(625)) for _ in range(n)).encode(),
            " ".join(["1"] * (n + 1)).encode(),
            " ".join(["625"] + ["1"] * (n - 1)).encode(),
            " ".join(["0012"] + ["1"] * (n - 1)).encode(),
            " ".join(["-1", "+5", "1a"][: n] + ["1"] * max(0, n - 3)).encode(),
            ("1\t2 " + " ".join(["3"] * (n - 1))).encode(),
            " ".join([str(chosen[0] if chosen else 5)] * n).encode(),
            " ".join(str(marks[0] if marks else 7) for _ in range(n)).encode(),
            self.junk(),
        ])

    def answer(self, asked):
        """The next line for the question that `asked` ends with."""
        r = self.rng
        board = parse_board(asked)  # ValueError: a wrongly printed Position
        if board is not None:
            self.board = board
        tail = asked[-300:]
        last = max(PROMPTS, key=tail.rfind)
        if tail.rfind(last) < 0:
            last = None
        if last == "Premi un tasto per continuare...":
            return b"" if r.random() < 0.8 else self.junk()
        if last == "QUALE PAROLA VUOI INSERIRE?":
            return self.word_answer()
        if last == "POSIZIONI NUMERICHE":
            return self.positions_answer()
        if last == "LA CONFERMI? (S/N)":
            return r.choice([b"S", b"s", b"s", b"S", b"N", b"", b"SI"])
        if last == "SCEGLI TRA LE OPZIONI":
            if r.random() < 0.8:
                return str(r.randrange(1, 31)).zfill(r.choice([1, 2])).encode()
            return r.choice([b"0", b"00", b"31", b"1a", b"100", b"", b"x"])
        if last == "LA CONFERMI? (s/n)":
            return r.choice([b"s", b"S", b"s", b"s", b"n", b""])
        if last == "SCEGLI L'OPZIONE O IL LIVELLO":
            if r.random() < 0.85:
                self.games += 1
                self.played = []
                return str(r.randrange(1, 9)).encode()
            return r.choice([b"b", b"c", b"0", b"9", b"B", b" b", b"10", b""])
        if last == "VUOI GIOCARE DI NUOVO?":
            return r.choice([b"S", b"s", b"N", b"", b"S "])
        return self.junk() if r.random() < 0.3 else r.choice([b"", b"3", b"s", b"1", b"passo"])


class Fault(Exception):
    pass


def play_run(binary, rng, max_lines, stats, interactive):
    """One run of the program; gives its answers and output, raises Fault."""
    answers = []
    output = bytearray()
    with tempfile.TemporaryFile() as err:
        proc = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=err, bufsize=0)
        out_fd = proc.stdout.fileno()
        os.set_blocking(out_fd, False)
        in_fd = proc.stdin.fileno()
        player = Player(rng, steady=rng.random() < 0.3)
        budget = max_lines if player.steady else rng.randrange(1, max_lines + 1)
        asked_from = 0

        def drain(timeout):
            ready, _, _ = select.select([out_fd], [], [], timeout)
            if not ready:
                return False
            chunk = os.read(out_fd, 1 << 16)
            output.extend(chunk)
            return bool(chunk)

        def finish():
            """Closes the program's input and reads its output to the end."""
            try:
                proc.stdin.close()
            except BrokenPipeError:
                pass
            deadline = time.monotonic() + HANG_LIMIT
            while time.monotonic() < deadline:
                ready, _, _ = select.select([out_fd], [], [], 1.0)
                if not ready:
                    continue
                chunk = os.read(out_fd, 1 << 16)
                if not chunk:  # the program closed its output: it has ended
                    return proc.wait(timeout=HANG_LIMIT)
                output.extend(chunk)
            raise Fault("the program did not end within %d s of its input's end" % HANG_LIMIT)

        try:
            if not interactive:
                lines = [player.junk() if rng.random() < 0.3 else
                         rng.choice([b"", b"3", b"s", b"5", b"passo", b"C", b"t", b"aiuto"])
                         for _ in range(budget)]
                answers.extend(lines)
                os.set_blocking(out_fd, True)
                out, _ = proc.communicate(b"".join(l + b"\n" for l in lines), timeout=HANG_LIMIT)
                output.extend(out)
                status = proc.returncode
            else:
                deadline = time.monotonic() + HANG_LIMIT
                while True:
                    # Wait until the program has taken the last answer and
                    # blocks reading the next one, or has ended.
                    if drain(0.002):
                        continue
                    if proc.poll() is not None:
                        status = finish()
                        break
                    if unread_bytes(in_fd) or not blocked_reading_stdin(proc.pid):
                        if time.monotonic() > deadline:
                            raise Fault("no answer asked and no end for %d s" % HANG_LIMIT)
                        continue
                    drain(0)
                    if len(answers) >= budget:  # early end of input
                        status = finish()
                        break
                    asked = bytes(output[asked_from:]).decode("latin-1")
                    asked_from = len(output)
                    try:
                        line = player.answer(asked)
                    except ValueError as e:
                        raise Fault("game screen: %s" % e)
                    answers.append(line)
                    deadline = time.monotonic() + HANG_LIMIT
                    try:
                        os.write(in_fd, line + b"\n")
                    except BrokenPipeError:
                        pass
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            raise Fault("the program did not end within %d s" % HANG_LIMIT)
        except Fault:
            proc.kill()
            proc.wait()
            raise
        finally:
            stats["games"] += player.games
            stats["moves"] += output.count(b"un attimo, sto pensando...")
            stats["results"] += sum(output.count(t) for t in RESULTS)
            stats["lines"] += len(answers)
            stats["answers"] = answers
            stats["output"] = bytes(output)
        err.seek(0)
        stderr = err.read()
    if status != 0:
        raise Fault("exit status %d" % status)
    if stderr:
        raise Fault("standard error is not empty:\n" + stderr.decode("latin-1")[:4000])
    if not output.endswith(b"\n"):
        raise Fault("the output does not end with a line end")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    runs = int(os.environ.get("SPIRALETTO_SOAK_RUNS", "30"))
    max_lines = int(os.environ.get("SPIRALETTO_SOAK_LINES", "150"))
    seed = int(os.environ.get("SPIRALETTO_SOAK_SEED", "1"))
    keep = os.environ.get("SPIRALETTO_SOAK_KEEP") or tempfile.gettempdir()
    interactive = syscall_readable()
    if not interactive:
        print("soak: /proc/<pid>/syscall unreadable: answers are sent all at once")

    # Every game recorded, into a folder of the soak's own (never the home);
    # the statistics then read back a record that must be whole.
    state = tempfile.TemporaryDirectory()
    os.environ["XDG_STATE_HOME"] = state.name
    os.environ["SPIRALETTO_REGISTRO"] = "1"

    stats = {"lines": 0, "games": 0, "moves": 0, "results": 0}
    faults = 0
    for run in range(runs):
        rng = random.Random(seed * 100003 + run)
        try:
            play_run(binary, rng, max_lines, stats, interactive)
        except Fault as fault:
            faults += 1
            path = os.path.join(keep, "soak_answers_%d_%d.txt" % (seed, run))
            with open(path, "wb") as f:
                f.write(b"".join(a + b"\n" for a in stats["answers"]))
            print("FAIL run %d (seed %d): %s" % (run, seed, fault))
            print("  answers kept in %s; last output:" % path)
            tail = stats["output"][-3000:].decode("latin-1")
            print("\n".join("  | " + l for l in tail.split("\n")[-30:]))
            if faults >= 3:
                break
    print("soak: %d runs, %d games begun, %d finished, %d moves committed, %d answer lines, "
          "%d faults" % (run + 1, stats["games"], stats["results"], stats["moves"],
                         stats["lines"], faults))
    summary = subprocess.run([binary, "--statistiche"], capture_output=True, timeout=60)
    recorded = re.search(rb"^Partite registrate: (\d+)$", summary.stdout, re.M)
    if summary.returncode != 0 or summary.stderr or b"illeggibili" in summary.stdout or (
            stats["results"] and (not recorded or int(recorded.group(1)) < stats["results"])):
        faults += 1
        print("FAIL --statistiche after the soak:\n" + summary.stdout.decode("latin-1") +
              summary.stderr.decode("latin-1"))
    else:
        print(summary.stdout.decode("utf-8", "replace").split("\n\n")[0])
    state.cleanup()
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
