#!/usr/bin/env bash
# Runs every fuzz target of a SPIRALETTO_FUZZ build for a bounded time, each
# from its seed corpus under fuzz/corpus/<target>/.  Any crash, sanitizer
# report, broken invariant, leak or hang fails the run; the input that caused
# it is kept in <build-dir>/fuzz-artifacts/.
#   usage: fuzz/run.sh <build-dir> [seconds per target]
set -euo pipefail
build=${1:?usage: fuzz/run.sh <build-dir> [seconds per target]}
seconds=${2:-25}
here=$(cd "$(dirname "$0")" && pwd)

shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if ((${#targets[@]} == 0)); then
  echo "no fuzz targets in $build (configure with -DSPIRALETTO_FUZZ=ON and build the target fuzz)" >&2
  exit 1
fi

mkdir -p "$build/fuzz-artifacts"
failed=()
for target in "${targets[@]}"; do
  [[ -x $target ]] || continue
  name=${target##*/fuzz_}
  # New inputs go to a scratch corpus in the build; the checked-in seeds are
  # only read, so a run never changes the work tree.
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  echo "== fuzz_$name: ${seconds}s"
  # A single input that runs for 60 s is a hang, reported like a crash.
  if ! "$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-" \
      "$work" "$here/corpus/$name" 2>"$build/fuzz-$name.log"; then
    tail -n 60 "$build/fuzz-$name.log" >&2
    failed+=("$name")
  else
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' \
      "$build/fuzz-$name.log" || true
  fi
done

if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $build/fuzz-artifacts/)" >&2
  exit 1
fi
