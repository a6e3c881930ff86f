#!/usr/bin/env python3
"""The program started on a pseudo-terminal, as a terminal emulator would
start it, with the colour probe answered or not.

  pty_start.py BIN answer   The probe is answered as tmux answers it, and one
                            key follows the answer at once in the same write.
                            The intro must come, and that key must be the
                            intro's key: nothing waits for a late reply or
                            throws away what was typed once the terminal has
                            answered.
  pty_start.py BIN silent   The probe is never answered: the intro must still
                            come, and a key then goes on to the colour menu.
  pty_start.py BIN measure [N]
                            Prints the time from the start to the intro's
                            last line, as the pseudo-terminal receives it,
                            over N starts (answered), and its median.

Exit status 0 when all is well, 1 with a line on stderr otherwise.
"""
import os
import pty
import select
import statistics
import struct
import sys
import tempfile
import time
import fcntl
import termios

QUERY = b"\x1b]11;?\x1b\\\x1b[c"
REPLY = b"\x1b]11;rgb:0000/0000/0000\x1b\\\x1b[?1;2c"
INTRO = b"Press any key to continue"
MENU = b"SCEGLI TRA LE OPZIONI SOPRA ELENCATE:"
DEADLINE = 60.0  # seconds; only a machine far too loaded comes near it


def start(binary, state):
    pid, fd = pty.fork()
    if pid == 0:
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8",
                   SPIRALETTO_REGISTRO="0", XDG_STATE_HOME=state)
        env.pop("NO_COLOR", None)
        os.execve(binary, [binary], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 200, 0, 0))
    return pid, fd


def read_until(fd, seen, wanted, on_query=None):
    """Reads until `wanted` is in what was received; answers the query once
    it has come in whole.  Gives what was received, or None at the deadline
    or at the program's end."""
    end = time.monotonic() + DEADLINE
    while wanted not in seen:
        if on_query and QUERY in seen:
            on_query()
            on_query = None
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            return None
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return None
        if not chunk:
            return None
        seen += chunk
    return seen


def finish(pid, fd):
    os.write(fd, b"\x04")  # end of input at the colour menu's empty answer
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return os.waitstatus_to_exitcode(status)


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def one_start(binary, answer, key_with_answer=True):
    with tempfile.TemporaryDirectory() as state:
        began = time.monotonic()
        pid, fd = start(binary, state)
        # The reply and a key typed right after it arrive together.
        typed_ahead = b"x" if key_with_answer else b""
        seen = read_until(fd, b"", INTRO,
                          (lambda: os.write(fd, REPLY + typed_ahead)) if answer else None)
        intro = time.monotonic() - began
        if seen is None:
            fail("the intro never came")
        if QUERY not in seen:
            fail("the colour probe was never asked")
        if not (answer and key_with_answer):
            os.write(fd, b"x")
        if read_until(fd, seen, MENU) is None:
            fail("the key typed after the probe's answer was lost: no colour menu"
                 if answer else "a key at the intro did not reach the colour menu")
        status = finish(pid, fd)
        if status != 0:
            fail("exit status %d" % status)
        return intro


def main():
    binary, mode = sys.argv[1], sys.argv[2]
    if mode == "measure":
        runs = int(sys.argv[3]) if len(sys.argv) > 3 else 20
        times = [one_start(binary, True, False) * 1000 for _ in range(runs)]
        print("start-up to the intro over %d starts: median %.1f ms, min %.1f ms, max %.1f ms"
              % (runs, statistics.median(times), min(times), max(times)))
        return
    one_start(binary, mode == "answer")
    print("ok: intro after the probe, %s" % ("answered" if mode == "answer" else "never answered"))


main()
