#!/bin/sh
# The vendored lexicon and word forms are what tools/regenerate-lexicon makes
# of the npm packages: run into a temporary folder, every file it writes is compared
# byte for byte with the repository's.  Needs npm and node, and the network
# unless npm's cache holds the package; skipped (exit 77) where npm is
# missing, which CI never allows.
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  echo "SKIP: npm (with node) is not installed: the regeneration of the lexicon and forms is not checked" >&2
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$here/tools/regenerate-lexicon" "$out" || { echo "FAIL: tools/regenerate-lexicon failed" >&2; exit 1; }
status=0
for file in src/words/lexicon_words.cpp src/words/word_forms_data.cpp third_party/morph-it/PROVENANCE \
  third_party/morph-it/CC-BY-SA-2.0.txt third_party/morph-it/readme-morph-it.txt; do
  cmp "$out/$file" "$here/$file" || { echo "FAIL: $file differs from what the script makes" >&2; status=1; }
done
# Nothing else: the script writes no file that the repository lacks.
extra=$(cd "$out" && find . -type f | sort | tr '\n' ' ')
[ "$extra" = "./src/words/lexicon_words.cpp ./src/words/word_forms_data.cpp ./third_party/morph-it/CC-BY-SA-2.0.txt ./third_party/morph-it/PROVENANCE ./third_party/morph-it/readme-morph-it.txt " ] ||
  { echo "FAIL: the script wrote $extra" >&2; status=1; }
exit $status
