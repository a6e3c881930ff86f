#!/usr/bin/env bash
# The package check (check-deb.sh --fresh) on a given Debian release, whatever
# this machine runs: in a minimal Debian of that release made with debootstrap,
# the package is built with that release's compiler and dpkg-buildflags, and
# checked with its lintian, hardening-check and appstreamcli, installed,
# played and purged there.  The debootstrap is made once and kept under
# ${TMPDIR:-/tmp}/spiraletto-debian-SUITE; every run copies it anew and copies
# the project's files (those git tracks, and new ones it does not ignore).
# Needs root (debootstrap, chroot, mount) and a Debian mirror: the one apt
# uses here, else deb.debian.org.
# Usage: bash packaging/check-deb-chroot.sh bookworm|trixie
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "check-deb-chroot: FAIL: $*" >&2
  exit 1
}

suite=${1:-}
case $suite in
  bookworm | trixie) ;;
  *)
    echo "usage: $0 bookworm|trixie" >&2
    exit 2
    ;;
esac
[[ $(id -u) == 0 ]] || fail "run as root (debootstrap, chroot, mount)"

# What check-deb.sh --fresh needs, and the game's build.
packages=(g++ cmake make pkg-config libedit-dev libhunspell-dev dpkg-dev file lintian desktop-file-utils man-db
          devscripts appstream)

cache=${TMPDIR:-/tmp}/spiraletto-debian-$suite
if [[ ! -f $cache/.complete ]]; then
  if ! command -v debootstrap >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
  fi
  mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -v security | head -n 1 || true)
  [[ -n $mirror ]] ||
    mirror=$(awk '$1 == "deb" && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  [[ -n $mirror ]] || mirror=http://deb.debian.org/debian
  echo "== debootstrap $suite from $mirror into $cache"
  rm -rf --one-file-system "$cache"
  debootstrap --variant=minbase "$suite" "$cache" "$mirror" >"$cache.log" 2>&1 ||
    fail "debootstrap $suite: see $cache.log"
  touch "$cache/.complete"
fi

work=$(mktemp -d)
root=$work/root
mounted=()
cleanup() {
  local m
  for m in "${mounted[@]}"; do
    umount "$m" 2>/dev/null || umount -l "$m"
  done
  # Removed only once nothing is mounted below it any more.
  if grep -qF " $work/" /proc/mounts; then
    echo "check-deb-chroot: $work still has mounts: left in place" >&2
  else
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT

cp -a "$cache" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/root/project"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
  tar --null -T - -c | tar -x -C "$root/root/project"
mount -t proc proc "$root/proc"
mounted=("$root/proc")
for m in dev dev/pts; do
  mount --bind "/$m" "$root/$m"
  mounted=("$root/$m" "${mounted[@]}")
done

echo "== Debian $(cat "$root/etc/debian_version") ($suite): installing ${packages[*]}"
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends "${packages[@]}" >"$work/apt.log" 2>&1 ||
  fail "apt-get install in $suite: $(tail -n 5 "$work/apt.log")"
echo "g++ $(in_root g++ -dumpfullversion), $(in_root cmake --version | head -n 1), lintian $(in_root lintian --version)"
in_root /bin/bash -c 'cd /root/project && bash packaging/check-deb.sh --fresh build-deb' </dev/null
echo "check-deb-chroot: $suite: ok"
