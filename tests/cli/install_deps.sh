#!/usr/bin/env bash
# tools/install-deps on a system without dpkg and apt-get: with every tool it
# checks there it carries on (status 0); with one missing it names that one on
# stderr and exits non-zero, so the README's chain of commands stops there.
# The system is a PATH of stand-ins: each tool is a script that succeeds, and
# pkg-config knows the modules listed in $modules.
set -u
here=$(cd "$(dirname "$0")" && pwd)
deps=$here/../../tools/install-deps

fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
failures=0

# Lays out the stand-ins: every tool, less those named in $1; pkg-config
# knows the modules in $2.
lay_out() {
  local leave_out=$1 modules=$2 tool
  rm -rf "${fake:?}"/bin
  mkdir "$fake/bin"
  for tool in g++ cmake make pkg-config tmux python3; do
    [[ " $leave_out " == *" $tool "* ]] && continue
    printf '#!/bin/sh\nexit 0\n' >"$fake/bin/$tool"
    chmod +x "$fake/bin/$tool"
  done
  if [[ -e $fake/bin/pkg-config ]]; then
    # pkg-config --exists A B...: every module asked for must be known.
    printf '#!/bin/sh\nshift\nfor m in "$@"; do case " %s " in *" $m "*) ;; *) exit 1 ;; esac; done\n' \
      "$modules" >"$fake/bin/pkg-config"
  fi
}

# name, what, tools left out, pkg-config modules, expected status, text expected on stderr
cases=(
  "all there|game||libedit|0|"
  "all there for the tests|tests||libedit gtest gmock|0|"
  "no compiler|game|g++||1|a C++ compiler"
  "no cmake|game|cmake|libedit|1|missing: cmake"
  "no libedit|game||gtest gmock|1|missing: libedit"
  "no tmux nor GoogleTest|tests|tmux cmake|libedit|1|cmake, GoogleTest and GoogleMock, tmux"
  "no python3|tests|python3|libedit gtest gmock|1|missing: python3"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name what leave_out modules expected text <<<"$entry"
  lay_out "$leave_out" "$modules"
  err=$(PATH=$fake/bin CXX= /bin/sh "$deps" "$what" 2>&1 >/dev/null)
  status=$?
  if { [[ $expected == 0 ]] && ((status != 0)); } || { [[ $expected != 0 ]] && ((status == 0)); }; then
    echo "$name: exit status $status, expected $expected; stderr: $err" >&2
    failures=$((failures + 1))
  elif [[ -n $text && $err != *"$text"* ]]; then
    echo "$name: stderr does not say '$text': $err" >&2
    failures=$((failures + 1))
  fi
done
((failures == 0)) || exit 1
echo "install-deps without dpkg: ${#cases[@]} cases ok"
