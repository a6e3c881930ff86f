#!/usr/bin/env bash
# The Debian package from end to end, as a player meets it: builds it with
# cpack in a configured build directory, checks it with lintian (at info
# level: no error, no warning, no hardening, icon or AppStream tag at all),
# desktop-file-validate and appstreamcli, finds its icon and metainfo, installs
# it with apt-get, checks the installed game's hardening with hardening-check,
# asks it its version, plays a short game through it in plain mode, finds its
# manual page with man, then purges it and checks that nothing it installed is
# left.
# It installs and removes a package on this machine: run it as root, where no
# spiraletto package is installed.  Needs apt-get, lintian, desktop-file-utils,
# dpkg-dev, file, man-db, devscripts (hardening-check) and appstream.
# With --fresh it first configures the build directory anew, as Debian builds
# its packages: the flags of dpkg-buildflags with every hardening feature
# (DEB_BUILD_MAINT_OPTIONS=hardening=+all), warnings as errors, libedit
# required; without it, the build directory is the one given (the README's).
# Usage: bash packaging/check-deb.sh [--fresh] [build-dir]    (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "check-deb: FAIL: $*" >&2
  exit 1
}

fresh=0
if [[ ${1:-} == --fresh ]]; then
  fresh=1
  shift
fi
build=${1:-build}
if ((fresh)); then
  echo "== configure $build anew with dpkg-buildflags (hardening=+all)"
  rm -rf "$build"
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  # CMake reads no CPPFLAGS: the preprocessor's flags (_FORTIFY_SOURCE) go
  # with the compiler's, as debhelper passes them.
  CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DSPIRALETTO_WERROR=ON \
    -DSPIRALETTO_REQUIRE_LIBEDIT=ON -DSPIRALETTO_REQUIRE_HUNSPELL=ON -DSPIRALETTO_TESTS=OFF -DSPIRALETTO_BENCH=OFF
fi
[[ -f $build/CPackConfig.cmake ]] || fail "$build is not a configured build directory"
build=$(cd "$build" && pwd)
if dpkg -s spiraletto >/dev/null 2>&1; then
  fail "a spiraletto package is installed already: purge it before this check"
fi

cpack_value() { sed -n "s/^set($1 \"\\(.*\\)\")\$/\\1/p" "$build/CPackConfig.cmake"; }
version=$(cpack_value CPACK_PACKAGE_VERSION)
revision=$(cpack_value CPACK_DEBIAN_PACKAGE_RELEASE)
deb=$build/spiraletto_${version}-${revision}_$(dpkg --print-architecture).deb

work=$(mktemp -d)
installed=0
cleanup() {
  # A check that fails half-way leaves no package behind.
  if ((installed)); then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq spiraletto >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== cpack -G DEB: $(basename "$deb")"
cmake --build "$build" -j "$(nproc)" --target spiraletto
rm -f "$build"/spiraletto_*.deb
(cd "$build" && cpack -G DEB)
[[ -f $deb ]] || fail "cpack made no $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
echo "size: $(stat -c %s "$deb") bytes"
tree=$work/tree
dpkg-deb --extract "$deb" "$tree"

echo "== lintian -I (no error, no warning; no hardening, icon or AppStream tag)"
lintian --display-info --fail-on error,warning "$deb" | tee "$work/lintian" ||
  fail "lintian: error or warning tags"
if grep -E '^[EWIXP]: [^ ]+: ([^ ]*(hardening|icon|appstream|metainfo)[^ ]*)' "$work/lintian" >"$work/tags"; then
  fail "lintian: $(tr '\n' ' ' <"$work/tags")"
fi
echo "overrides in the package:"
sed 's/^/  /' "$tree/usr/share/lintian/overrides/spiraletto"

echo "== desktop-file-validate"
report=$(desktop-file-validate "$tree/usr/share/applications/spiraletto.desktop" 2>&1) ||
  fail "desktop-file-validate: $report"
[[ -z $report ]] || fail "desktop-file-validate: $report"

echo "== icon and AppStream metainfo"
desktop=$tree/usr/share/applications/spiraletto.desktop
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[[ -n $icon_name ]] || fail "the desktop entry names no icon"
icon=usr/share/icons/hicolor/scalable/apps/$icon_name.svg
[[ -s $tree/$icon ]] || fail "the package has no $icon for the desktop entry's Icon=$icon_name"
grep -q '<svg' "$tree/$icon" || fail "$icon is not an SVG image"
metainfos=("$tree"/usr/share/metainfo/*.metainfo.xml)
[[ ${#metainfos[@]} == 1 && -f ${metainfos[0]} ]] || fail "the package has not one metainfo file in /usr/share/metainfo"
metainfo=${metainfos[0]}
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[[ $(basename "$metainfo") == "$id.metainfo.xml" ]] || fail "$(basename "$metainfo") is not named by its id $id"
grep -qF '<launchable type="desktop-id">spiraletto.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch spiraletto.desktop"
grep -qF '<binary>spiraletto</binary>' "$metainfo" || fail "the metainfo does not provide the binary spiraletto"
release=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$metainfo" | head -n 1)
[[ $release == "$version" ]] || fail "the metainfo's latest release is $release, not $version"
echo "$(basename "$metainfo"), $icon ($(stat -c %s "$tree/$icon") bytes)"
appstreamcli --version
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate: the metainfo is not valid"
# The whole tree as lintian and software centres see it: the metainfo with
# the desktop entry it launches and that entry's icon.
appstreamcli validate-tree --no-net "$tree" || fail "appstreamcli validate-tree: the package's tree is not valid"

echo "== dependencies: the Hunspell library, and its Italian dictionary recommended"
dpkg-deb --field "$deb" Depends | grep -q 'libhunspell' ||
  fail "the package does not depend on libhunspell: $(dpkg-deb --field "$deb" Depends)"
[[ $(dpkg-deb --field "$deb" Recommends) == *hunspell-it* ]] ||
  fail "the package does not recommend hunspell-it"

echo "== one version, $version: the package, its changelog, its manual page"
[[ $(dpkg-deb --field "$deb" Version) == "$version-$revision" ]] ||
  fail "package version $(dpkg-deb --field "$deb" Version)"
zcat "$tree/usr/share/doc/spiraletto/changelog.Debian.gz" >"$work/changelog"
[[ $(dpkg-parsechangelog -l "$work/changelog" -S Version) == "$version-$revision" ]] ||
  fail "the changelog's latest entry is not $version-$revision"
zcat "$tree/usr/share/man/man6/spiraletto.6.gz" | grep '^\.TH ' | grep -qF "\"spiraletto $version\"" ||
  fail "the manual page's header does not show spiraletto $version"

# Minimal images tell dpkg to skip manual pages and documents (path-exclude
# in /etc/dpkg/dpkg.cfg.d).  Where a rule would skip one of the package's
# files, this install takes it back (path-include) and says so: the check is
# about what the package holds, not about this machine's choice to drop it.
rules=()
for cfg in /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; do
  [[ -f $cfg ]] || continue
  while read -r option glob; do
    rules+=("$option" "$glob")
  done < <(sed -nE 's/^[[:space:]]*(path-(ex|in)clude)[[:space:]=]+([^[:space:]]+).*$/\1 \3/p' "$cfg")
done
dpkg_options=()
while read -r entry; do
  file=${entry#.}
  [[ $file == */ ]] && continue
  skipped=0
  for ((i = 0; i < ${#rules[@]}; i += 2)); do
    # shellcheck disable=SC2053 # the rule is a glob; like dpkg's, * crosses /
    if [[ $file == ${rules[i + 1]} ]]; then
      skipped=0
      [[ ${rules[i]} == path-exclude ]] && skipped=1
    fi
  done
  if ((skipped)); then
    echo "note: dpkg's configuration here skips $file; this install includes it"
    dpkg_options+=(-o "Dpkg::Options::=--path-include=$file")
  fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)

echo "== apt-get install $deb"
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${dpkg_options[@]}" "$deb"
mapfile -t listed < <(dpkg-query -L spiraletto)
for path in "${listed[@]}"; do
  [[ -e $path ]] || fail "listed by dpkg but not on the disk: $path"
done

echo "== hardening-check /usr/games/spiraletto"
# Three of its answers can be "no" with nothing missing from the build, and
# are then proven another way before hardening-check is asked again without
# them.  Branch protection is AArch64's (newer hardening-check asks for it
# on every architecture).  Control-flow protection is marked on a program
# only when every object linked in carries the mark, the C library's start
# files included: where they do not, no program of this release has it.
# The checked string
# and memory functions show only where a call's size is left to run time:
# where the compiler proved every call safe, none is called, and the build's
# own commands show _FORTIFY_SOURCE with optimisation instead.
report=$(hardening-check /usr/games/spiraletto) || true
echo "$report"
exempt=()
if grep -q 'Branch Protection: no' <<<"$report"; then
  arch=$(dpkg --print-architecture)
  [[ $arch != arm64 ]] || fail "hardening-check: no branch protection on arm64"
  echo "note: branch protection is AArch64's, and this is $arch"
  exempt+=(--nobranchprotection)
fi
if grep -q 'Control flow integrity: no' <<<"$report"; then
  start=$(g++ -print-file-name=Scrt1.o)
  if readelf -n "$start" | grep -q 'x86 feature: IBT, SHSTK'; then
    fail "hardening-check: no control-flow protection, although $start has it"
  fi
  echo "note: $start carries no control-flow protection mark, so no program built here has it"
  exempt+=(--nocfprotection)
fi
if grep -q 'Fortify Source functions: no, only unprotected functions found' <<<"$report"; then
  commands=$build/compile_commands.json
  [[ -f $commands ]] || fail "hardening-check: no checked functions, and no $commands to show the flags"
  compiles=$(grep -c '"command":' "$commands")
  fortified=$(grep '"command":' "$commands" | grep -- '-D_FORTIFY_SOURCE=[23]' | grep -cE -- ' -O[23s] ' || true)
  ((compiles > 0 && fortified == compiles)) ||
    fail "hardening-check: no checked functions, and $((compiles - fortified)) of $compiles compiles lack _FORTIFY_SOURCE with -O2"
  echo "note: no call needs a checked function; all $compiles compiles had _FORTIFY_SOURCE with optimisation"
  exempt+=(--nofortify)
fi
hardening-check --quiet "${exempt[@]}" /usr/games/spiraletto ||
  fail "hardening-check: the installed game lacks a protection"
echo "hardening-check ${exempt[*]}: ok"

echo "== /usr/games/spiraletto --version"
said=$(timeout 10 /usr/games/spiraletto --version </dev/null) || fail "--version: exit status $?"
[[ $said == "spiraletto $version" ]] || fail "--version said: $(head -c 300 <<<"$said")"

echo "== a short game in plain mode through /usr/games/spiraletto"
# Intro key, colour 3 confirmed and its key, level 5, then passes until the
# game ends (five passes, or both sides passed); any answer but S then ends
# the program.  No game record is written.
printf '%s\n' "" 3 s "" 5 passo passo passo passo passo passo n >"$work/answers"
SPIRALETTO_REGISTRO=0 XDG_STATE_HOME=$work/state timeout 60 /usr/games/spiraletto \
  <"$work/answers" >"$work/transcript" 2>"$work/stderr" || fail "the game: exit status $?"
[[ ! -s $work/stderr ]] || fail "the game wrote on stderr: $(cat "$work/stderr")"
expect() { grep -qE -- "$1" "$work/transcript" || fail "the game did not show: $1"; }
expect '^ TURNO DI GIOCO: 1 >'
expect "^ (IL GIOCATORE NON PUO' CHIEDERE PIU' DI 5 PASSI!|FINE PARTITA, ENTRAMBI I GIOCATORI HANNO CHIESTO PASSO!)$"
expect '^ (HA VINTO IL GIOCATORE!|HA VINTO IL COMPUTER!|GIOCATORE E COMPUTER HANNO PAREGGIATO!)$'
[[ $(tail -n 1 "$work/transcript") == $' VUOI GIOCARE DI NUOVO?\a (S/N) ' ]] ||
  fail "the game did not end at the question to play again"

echo "== man -w 6 spiraletto"
page=$(man -w 6 spiraletto) || fail "man finds no page spiraletto in section 6"
[[ $page == /usr/share/man/man6/spiraletto.6.gz ]] || fail "man -w found $page"

echo "== apt-get purge spiraletto"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q spiraletto
installed=0
! dpkg -s spiraletto >/dev/null 2>&1 || fail "dpkg still knows spiraletto after the purge"
# Every file the package listed is gone; a listed directory stays only while
# another package still owns it (/usr/games, /usr/share/man/man6, ...).
for path in "${listed[@]}"; do
  [[ $path == /. ]] && continue
  [[ -e $path || -L $path ]] || continue
  if [[ -d $path && ! -L $path ]] && dpkg-query -S "$path" >/dev/null 2>&1; then
    continue
  fi
  fail "left on the disk after the purge: $path"
done
echo "ok: ${#listed[@]} paths installed, all gone after the purge but directories other packages own"
