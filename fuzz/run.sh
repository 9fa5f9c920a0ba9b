#!/bin/sh
# Runs every fuzz target side by side, at most JOBS at a time (0: all of them at once, the
# kernel sharing the cores between them, so that the whole run takes SECONDS), each for SECONDS
# from its seeds in fuzz/seeds/, keeping what it finds in build/fuzz/corpus/. Inputs may be up
# to 1 MB. Prints, per target, the inputs run, their rate and the coverage reached; fails if any
# target found a fault.
# Usage: fuzz/run.sh BUILD_DIR SECONDS JOBS
set -eu
build=$1 seconds=$2 jobs=$3
[ "$jobs" -gt 0 ] || jobs=$(ls "$build"/fuzz/*_fuzz | wc -l)

run_one() {
  f=$1 t=$(basename "$1")
  mkdir -p "$build/corpus/$t"
  seeds=fuzz/seeds/$t; [ -d "$seeds" ] || seeds=
  if "$f" -max_total_time="$seconds" -max_len=1048576 -timeout=25 -print_final_stats=1 \
      -artifact_prefix="$build/$t-" "$build/corpus/$t" $seeds > "$build/$t.log" 2>&1; then
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log")
    cov=$(grep -o 'cov: [0-9]*' "$build/$t.log" | tail -n 1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$build/$t.log" | tail -n 1 | cut -d' ' -f2)
    rate=$(grep -o 'exec/s: [0-9]*' "$build/$t.log" | tail -n 1 | cut -d' ' -f2)
    printf '%-18s %12s inputs  %6s/s  cov %6s  ft %7s\n' "$t" "$units" "${rate:-?}" "${cov:-?}" "${ft:-?}"
  else
    echo "== $t found a fault:"; tail -n 40 "$build/$t.log"; return 1
  fi
}

# Each job of xargs runs this script again for its one target.
if [ -n "${FUZZ_ONE:-}" ]; then run_one "$FUZZ_ONE"; exit $?; fi
echo "== fuzz: every target for $seconds s, $jobs at a time"
ls "$build"/fuzz/*_fuzz | xargs -P "$jobs" -I{} env FUZZ_ONE={} sh "$0" "$build" "$seconds" "$jobs"
