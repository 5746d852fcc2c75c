#!/usr/bin/env bash
# Replays one target's seeds made from the data folder:
#   tests/fuzz/replay.sh BIN_FOLDER DATA_FOLDER TARGET
set -euo pipefail
bin=${1:?bin folder}
data=${2:?data folder}
target=${3:?target}
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
"$bin/make_fuzz_seeds" "$data" "$seeds" >/dev/null
"$bin/$target" "$seeds/$target"
