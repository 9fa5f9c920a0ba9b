#!/bin/sh
# The package as `make deb` builds it (hardening flags, symbols apart) passes lintian with no
# error and no warning; the binary in it is stripped and its symbols are in the -dbgsym package.
set -eu
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

[ -f "$build/CPackConfig.cmake" ] || fail "no package build in $build (make build-deb)"
cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" > "$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/out/varnel-budget_*.deb)
ls "$tmp"/out/varnel-budget-dbgsym_*.ddeb > /dev/null 2>&1 || fail "no -dbgsym package"

ddeb=$(ls "$tmp"/out/varnel-budget-dbgsym_*.ddeb)

# lintian says nothing but E: and W: lines here; its exit code alone misses warnings. Both
# packages: the program's and its debug symbols'.
for p in "$deb" "$ddeb"; do
    lintian --fail-on error,warning "$p" > "$tmp/lintian.log" 2>&1 || true
    if grep -E '^(E|W): ' "$tmp/lintian.log"; then fail "lintian on $(basename "$p")"; fi
done
# Each dependency once.
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/ *(.*//; s/^ *//' | sort | uniq -d | grep . && fail "a dependency listed twice"

dpkg-deb -x "$deb" "$tmp/root"
file "$tmp/root/usr/bin/varnel-budget" | grep -q ', stripped' || fail "binary not stripped"
readelf -d "$tmp/root/usr/bin/varnel-budget" | grep -q 'BIND_NOW' || fail "no bindnow"
nm -D "$tmp/root/usr/bin/varnel-budget" | grep -q '__.*_chk' || fail "no fortified call"
zcat "$tmp/root/usr/share/man/man1/varnel-budget.1.gz" | grep -q '^\.SH NOM' || fail "man page not in French"
head -n 1 "$tmp/root/usr/share/doc/varnel-budget/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "copyright not machine-readable"
echo "ok"
