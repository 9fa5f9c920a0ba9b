#!/bin/sh
# The whole program on a ledger of 500,000 entries: start-up to the frame, then "Quitter" right
# after it and after a few seconds idle (beside a safe save's floor after the same pause), and its
# peak memory, and with 10 entries beside a bare Qt frame, under a virtual X server of its own. Usage: bench/startup.sh [BUILD_FOLDER]
set -e
build=${1:-build/release}
if [ ! -x "$build/bench/varnel_startup" ]; then
    echo "no $build/bench/varnel_startup: the X11 headers were missing at configure time" >&2
    exit 1
fi
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/varnel_startup" "$build/varnel-budget" 500000 5 \
    "$build/bench/minimal_frame"
