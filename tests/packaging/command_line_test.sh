#!/bin/sh
# The program's command line as a terminal user meets it: the help and the version print and
# end, and a data folder that cannot be created is refused, all without any display.
set -u
prog=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
fail() { echo "FAIL: $*"; exit 1; }

out=$("$prog" --help) || fail "--help exits with $?"
echo "$out" | grep -q "Usage : varnel-budget \[DOSSIER\]" || fail "--help text: $out"
echo "$out" | grep -q -- "--dossier-personnel" || fail "--help lacks --dossier-personnel"
out=$("$prog" --version) || fail "--version exits with $?"
echo "$out" | grep -Eq "^Varnel Budget [0-9]+\.[0-9]+" || fail "--version text: $out"

: > "$tmp/fichier"
"$prog" "$tmp/fichier/donnees" 2> "$tmp/err" && fail "a folder under a file was accepted"
grep -q "ne peut créer ni ouvrir le dossier de données" "$tmp/err" || fail "message: $(cat "$tmp/err")"
[ ! -e "$tmp/fichier/donnees" ] || fail "something was created"

"$prog" --inconnue 2> "$tmp/err"
[ $? -eq 2 ] || fail "an unknown option must exit with 2"
grep -q "argument non reconnu « --inconnue »" "$tmp/err" || fail "message: $(cat "$tmp/err")"
echo "ok"
