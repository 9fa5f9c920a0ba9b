#!/bin/sh
# The whole program on a ledger of 500,000 entries and in a folder of 10, timed from outside as a
# user sees it: exec to the frame's first paint, Alt+X to the end of the process or to the frame
# gone, beside a bare Qt frame and a safe save of the same bytes measured in the same runs, and
# its peak memory. Under a virtual X server of its own with a window manager, so that the frame
# is maximised as on a desktop.
#   bench/startup.sh [BUILD_FOLDER [ENTRIES [RUNS]]]   (ENTRIES 0: only the 10-entry start-up)
set -e
build=${1:-build/release}
entries=${2:-500000}
runs=${3:-7}
if [ ! -x "$build/bench/varnel_startup" ]; then
    echo "no $build/bench/varnel_startup: the X11, Xdamage or Xtst headers were missing at configure time" >&2
    exit 1
fi
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    openbox --sm-disable > /dev/null 2>&1 &
    wm=$!
    "$@"
    status=$?
    kill $wm
    exit $status' sh \
    "$build/bench/varnel_startup" "$build/varnel-budget" "$entries" "$runs" \
    "$build/bench/minimal_frame" "$build/bench/safe_save_floor"
