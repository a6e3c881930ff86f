#!/usr/bin/env python3
"""The day's share text as the shell's screen keeps it after the program.

  share_exit.py BIN STATE EXPECTED HOW

The record in STATE already holds today's game, so `BIN --oggi` on a
pseudo-terminal shows its share text and offers practice.  HOW ends the
program there: "answer" declines practice, "TERM" and "HUP" send that
signal.  The bytes written after the alternate screen is left must hold the
text of the file EXPECTED whole, each line ended by the terminal's own line
end ("\\r\\n"), and no escaped line break ("^J").  Prints those bytes.

Exit status 0 when all is well, 1 with a line on stderr otherwise.
"""
import os
import pty
import select
import signal
import struct
import sys
import time
import fcntl
import termios

QUERY = b"\x1b]11;?\x1b\\\x1b[c"
REPLY = b"\x1b]11;rgb:0000/0000/0000\x1b\\\x1b[?1;2c"
INTRO = b"Press any key to continue"
OFFER = b"(s/n) "
ALT_OFF = b"\x1b[?1049l"
DEADLINE = 60.0


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def read_until(fd, seen, wanted, on_query=None):
    end = time.monotonic() + DEADLINE
    while wanted is None or wanted not in seen:
        if on_query and QUERY in seen:
            on_query()
            on_query = None
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            return None if wanted is not None else seen
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return None if wanted is not None else seen
        if not chunk:
            return None if wanted is not None else seen
        seen += chunk
    return seen


def main():
    binary, state, expected_path, how = sys.argv[1:5]
    with open(expected_path, "rb") as f:
        expected = f.read().rstrip(b"\n")
    pid, fd = pty.fork()
    if pid == 0:
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8",
                   SPIRALETTO_REGISTRO="1", XDG_STATE_HOME=state)
        env.pop("NO_COLOR", None)
        os.execve(binary, [binary, "--oggi"], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 200, 0, 0))
    seen = read_until(fd, b"", INTRO, lambda: os.write(fd, REPLY))
    if seen is None:
        fail("the intro never came")
    os.write(fd, b"x")
    seen = read_until(fd, seen, OFFER)
    if seen is None:
        fail("no offer of practice after the day's result")
    if how == "answer":
        os.write(fd, b"n\r")
    else:
        os.kill(pid, getattr(signal, "SIG" + how))
    seen = read_until(fd, seen, None)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    code = os.waitstatus_to_exitcode(status)
    wanted_code = 0 if how == "answer" else -getattr(signal, "SIG" + how)
    if code != wanted_code:
        fail("exit status %d, not %d" % (code, wanted_code))
    at = seen.rfind(ALT_OFF)
    if at < 0:
        fail("the alternate screen was never left")
    after = seen[at + len(ALT_OFF):]
    print(repr(after))
    if b"^J" in after:
        fail("the share text's line breaks were escaped")
    if expected.replace(b"\n", b"\r\n") + b"\r\n" not in after:
        fail("the share text is not whole on the shell's screen")


main()
