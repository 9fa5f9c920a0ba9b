#!/bin/sh
# Runs every fuzz target in turn, each on WORKERS processes at once (0: one per core) sharing its
# corpus, until it has run RUNS inputs, the whole run bounded by SECONDS. The fastest targets go
# first: the time a target does not need is left to those after it. Each starts from its seeds in
# fuzz/seeds/ and what earlier runs kept in BUILD_DIR/corpus/; inputs may be up to 1 MB. Prints,
# per target, the inputs run, their rate and the coverage reached; fails if any target found a
# fault, showing its report.
# Usage: fuzz/run.sh BUILD_DIR SECONDS RUNS WORKERS
set -eu
build=$(realpath "$1") seconds=$2 runs=$3 workers=$4
[ "$workers" -gt 0 ] || workers=$(nproc)
seeds=$(realpath fuzz/seeds)
# Where memory was taken and given back, five calls deep rather than thirty: the unwinding took
# some 5 % of the slower targets. Run a saved input again with malloc_context_size=30 for more.
export ASAN_OPTIONS="malloc_context_size=5${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# Fastest first, as measured; a target not named here goes last.
order="qif_import_fuzz ofx_import_fuzz accounts_fuzz month_fuzz csv_import_fuzz categories_fuzz
       notepad_fuzz forecast_fuzz lock_fuzz records_fuzz journal_fuzz import_memory_fuzz tables_fuzz
       store_fuzz recovery_fuzz restore_fuzz backup_fuzz import_matching_fuzz"
targets=
for t in $order; do [ -x "$build/fuzz/$t" ] && targets="$targets $t"; done
for f in "$build"/fuzz/*_fuzz; do
  t=$(basename "$f")
  case " $targets " in *" $t "*) ;; *) targets="$targets $t" ;; esac
done
left=$(echo $targets | wc -w)
per=$(( (runs + workers - 1) / workers ))
debut=$(date +%s)
echo "== fuzz: $left targets in turn, $runs inputs each on $workers processes, within $seconds s"
echo "   target                   inputs    per s     cov       ft   seconds"
faults=0
for t in $targets; do
  logs=$build/logs/$t corpus=$build/corpus/$t
  rm -rf "$logs"; mkdir -p "$logs" "$corpus"
  extra=; [ -d "$seeds/$t" ] && extra=$seeds/$t
  a=$(date +%s)
  # What earlier runs kept, pared down to the inputs that each bring something new: a corpus
  # that only grows is read again and again by every worker.
  if [ -n "$(ls -A "$corpus")" ]; then
    rm -rf "$corpus.new"; mkdir -p "$corpus.new"
    if (cd "$logs" && "$build/fuzz/$t" -merge=1 -max_len=1048576 -timeout=25 "$corpus.new" "$corpus" \
          > merge.log 2>&1); then
      rm -rf "$corpus"; mv "$corpus.new" "$corpus"
    else
      rm -rf "$corpus.new"
    fi
  fi
  reste=$(( seconds - ($(date +%s) - debut) ))
  cap=$(( reste / left )); [ "$cap" -ge 1 ] || cap=1
  left=$((left - 1))
  # Each worker writes its own fuzz-N.log in the current folder, and takes up what the others
  # found every 10 s: every second, rereading the corpus costs some 6 % of the run.
  if ! (cd "$logs" && "$build/fuzz/$t" -jobs="$workers" -workers="$workers" -runs="$per" \
        -max_total_time="$cap" -reload=10 -max_len=1048576 -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$logs/" "$corpus" $extra > run.log 2>&1); then
    echo "== $t found a fault (its inputs: $logs/crash-* and the like):"
    for l in "$logs"/fuzz-*.log; do
      grep -q "ERROR\|invariant broken\|deadly signal\|Test unit written" "$l" && tail -n 40 "$l"
    done
    faults=$((faults + 1))
    continue
  fi
  duree=$(( $(date +%s) - a )); [ "$duree" -ge 1 ] || duree=1
  units=$(cat "$logs"/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s += $1} END {print s + 0}')
  cov=$(cat "$logs"/fuzz-*.log | grep -o 'cov: [0-9]*' | cut -d' ' -f2 | sort -n | tail -n 1)
  ft=$(cat "$logs"/fuzz-*.log | grep -o 'ft: [0-9]*' | cut -d' ' -f2 | sort -n | tail -n 1)
  printf '   %-20s %10s %8s %7s %8s %9s\n' "$t" "$units" $((units / duree)) "${cov:-?}" "${ft:-?}" "$duree"
done
echo "== fuzz: $(( $(date +%s) - debut )) s in all"
[ "$faults" -eq 0 ]
