#!/bin/sh
# Builds the Debian package from the build tree, unpacks it in a temporary root and checks that
# every file the desktop entry and the metainfo name is where they say.
set -eu
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" > "$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/out/*.deb)
dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root

desktop=$root/usr/share/applications/org.varnel.budget.desktop
[ -f "$desktop" ] || fail "no desktop entry"
exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/bin/$exe" ] || fail "Exec=$exe is not in /usr/bin"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
for size in 16 22 24 32 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    [ -f "$png" ] || fail "no $size px icon"
done
meta=$root/usr/share/metainfo/org.varnel.budget.metainfo.xml
[ -f "$meta" ] || fail "no metainfo"
grep -q "<launchable type=\"desktop-id\">org.varnel.budget.desktop</launchable>" "$meta" || fail "launchable"
desktop-file-validate "$desktop" || fail "desktop entry invalid once installed"

# Dependencies taken from the linked libraries, Qt among them.
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -q "libqt6widgets6" || fail "Depends lacks Qt: $depends"
echo "$depends" | grep -q "libc6" || fail "Depends lacks libc: $depends"
echo "ok"
