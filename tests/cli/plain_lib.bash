# Sourced by the plain-mode tests (the program's streams are pipes or files):
# the temporary folder and the failures, as the tmux tests share tmux_lib.bash.

# plain_test_begin [at-once]: makes the folder `work`, which goes when the
# test ends.  With "at-once" the first failure ends the test (a test whose
# later steps stand on the earlier ones); otherwise failures are counted and
# the test goes on to plain_test_end.
plain_test_begin() {
  fail_at_once=0
  [[ ${1:-} == at-once ]] && fail_at_once=1
  failures=0
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# fail WHY...: says why on stderr, then what the test's own fail_details
# shows of the program (where the test defines it), and ends the test or
# counts the failure, as plain_test_begin was asked.
fail() {
  echo "FAIL: $*" >&2
  if declare -F fail_details >/dev/null; then fail_details >&2; fi
  ((fail_at_once)) && exit 1
  failures=$((failures + 1))
}

# plain_test_end: exit status 1 after any failure.
plain_test_end() { ((failures == 0)) || exit 1; }
