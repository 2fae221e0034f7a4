#!/usr/bin/env bash
# Lays out small made-up source packages through fetch-source's unpack step:
# Debian's patches and ours applied in order, the version recorded, and a
# clear failure naming the version when a patch does not fit or a cached file
# was changed.
set -euo pipefail
fetch=${1:?usage: tst_fetchsource.sh FETCH-SOURCE}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0

check() {
  if eval "$2"; then
    passed=$((passed + 1))
  else
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
  fi
}

# A source package qscintilla2 VERSION whose src/PlatQt.cpp reads "one";
# Debian's own patch turns it into "two".
make_package() {
  local cache=$1 version=$2
  local store=$cache/qscintilla2 tree=$work/tree
  rm -rf "$store" "$tree"
  mkdir -p "$store" "$tree/q/src" "$tree/debian/patches"
  echo one > "$tree/q/src/PlatQt.cpp"
  printf -- '--- a/src/PlatQt.cpp\n+++ b/src/PlatQt.cpp\n@@ -1 +1 @@\n-one\n+two\n' \
    > "$tree/debian/patches/debian-change.patch"
  printf 'debian-change.patch\n# a comment line\n' > "$tree/debian/patches/series"
  local upstream=${version%-*}
  tar czf "$store/qscintilla2_$upstream.orig.tar.gz" -C "$tree" q
  tar cJf "$store/qscintilla2_$version.debian.tar.xz" -C "$tree" debian
  {
    echo "Format: 3.0 (quilt)"
    echo "Source: qscintilla2"
    echo "Version: $version"
    echo "Checksums-Sha256:"
    (cd "$store" && for f in *.tar.*; do echo " $(sha256sum "$f" | cut -d' ' -f1) $(stat -c %s "$f") $f"; done)
  } > "$store/qscintilla2_$version.dsc"
}

our_patch() {
  printf -- '--- a/src/PlatQt.cpp\n+++ b/src/PlatQt.cpp\n@@ -1 +1 @@\n-%s\n+%s\n' "$2" "$3" > "$1"
}

export DRAVIK_SOURCE_CACHE=$work/cache
export DRAVIK_QSCI_PATCHES=$work/patches
mkdir -p "$DRAVIK_QSCI_PATCHES"

# Whatever version the archive offered is laid out, with both kinds of patch.
make_package "$DRAVIK_SOURCE_CACHE" 2.13.9+dfsg-7
our_patch "$DRAVIK_QSCI_PATCHES/0001-ours.patch" two three
check "a fitting source is laid out" '"$fetch" unpack "$work/out" > "$work/log" 2>&1'
check "Debian's patch, then ours" '[ "$(cat "$work/out/src/PlatQt.cpp")" = three ]'
check "the version is recorded" '[ "$(cat "$work/out/.source-version")" = 2.13.9+dfsg-7 ]'

# Our patch written for another text: a failure that names patch and version.
our_patch "$DRAVIK_QSCI_PATCHES/0001-ours.patch" nine ten
check "a patch that does not apply fails" '! "$fetch" unpack "$work/out" > "$work/log" 2>&1'
check "the failure names the patch and the version" \
  'grep -q "our patch 0001-ours.patch does not apply to qscintilla2 2.13.9+dfsg-7" "$work/log"'
check "no version is recorded for a failed layout" '[ ! -e "$work/out/.source-version" ]'

# A cached tarball that is not the one the .dsc names.
our_patch "$DRAVIK_QSCI_PATCHES/0001-ours.patch" two three
echo changed >> "$DRAVIK_SOURCE_CACHE/qscintilla2/qscintilla2_2.13.9+dfsg.orig.tar.gz"
check "a changed cached file fails" '! "$fetch" unpack "$work/out" > "$work/log" 2>&1'
check "the failure says which file" 'grep -q "qscintilla2_2.13.9+dfsg.orig.tar.gz of qscintilla2 2.13.9+dfsg-7 .* does not match its .dsc" "$work/log"'

# Bad usage is refused.
check "unknown usage exits 2" '"$fetch" frobnicate > /dev/null 2>&1; [ $? -eq 2 ]'

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
