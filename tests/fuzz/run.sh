#!/usr/bin/env bash
# Runs every fuzz target (or those named) for a bounded time from its seeds.
#   tests/fuzz/run.sh FUZZ_BUILD DATA_FOLDER SECONDS [TARGET...]
# The corpus each target grows is kept in FUZZ_BUILD/corpus/<target>; inputs
# that crash, leak or time out go to FUZZ_BUILD/findings/<target>/. To run a
# finding again: FUZZ_BUILD/bin/<target> FILE. FUZZ_FORK=N runs N processes
# per target. Exits 1 when a target reported a finding.
set -uo pipefail

build=${1:?fuzz build folder}
data=${2:?data folder}
seconds=${3:-60}
shift 3 || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_image fuzz_packed fuzz_texture_pack fuzz_msh fuzz_fish_body fuzz_xfile fuzz_wave fuzz_glyph_font)
fi

# Seeds of this run only, so runs of different targets can go side by side.
seeds="$build/seeds.$$"
trap 'rm -rf "$seeds"' EXIT
"$build/bin/make_fuzz_seeds" "$data" "$seeds" >/dev/null || exit 1

failed=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  log="$build/findings/$t.log"
  extra=()
  if [ "${FUZZ_FORK:-1}" -gt 1 ]; then extra+=(-fork="$FUZZ_FORK" -ignore_crashes=0); fi
  # Inputs up to 64 KB: larger seeds are read cut to that size. An input
  # taking over 2 s or 2 GB counts as a finding (a stalled or swollen load).
  "$build/bin/$t" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t/" "${extra[@]}" \
    "$build/corpus/$t" "$seeds/$t" >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  if [ -z "$runs" ]; then  # fork mode prints its own totals
    runs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
    rate=$(grep -o 'exec/s: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  fi
  if [ $rc -ne 0 ] || ls "$build/findings/$t"/* >/dev/null 2>&1; then
    echo "$t: FINDING after ${runs:-?} runs (see $log and $build/findings/$t/)"
    failed=1
  else
    echo "$t: ${runs:-?} runs, ${rate:-?} runs/s, no finding"
  fi
done
exit $failed
