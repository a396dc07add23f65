#!/usr/bin/env bash
# Runs each fuzzer for a short while, seeded with the committed seeds and with every sheet and map found in
# resources/ and in the dev build's resources, and every runner script under tests/scripts (the script
# fuzzers: the line reader alone, and the whole game playing the lines). All run side by side. Exits
# non-zero if any finds a crash, a leak, a hang, a runaway allocation or an output line that is not JSON;
# what it found is kept in BUILD_DIR/fuzz-artifacts.
#   usage: fuzz/run-all.sh BUILD_DIR      (FUZZ_SECONDS sets the time per target, 20 by default)
set -uo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
seconds=${FUZZ_SECONDS:-20}
artifacts="$build/fuzz-artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"
# The whole game links fontconfig, which keeps its caches for the life of the process.
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The corpus is a scratch copy: libFuzzer adds what it finds to it, and the committed seeds stay as they are.
gather_seeds() {
  local kind=$1 corpus=$2 count=0 file
  cp "$here/seeds/$kind"/* "$corpus"/
  while IFS= read -r -d '' file; do
    count=$((count + 1))
    cp "$file" "$corpus/resource-$count.$kind"
  done < <(find "$root/resources" "$root/build/dev/resources" "$root/tests/scripts" -type f -name "*.$kind" \
    -print0 2>/dev/null)
  echo "$count"
}

start_target() {
  local target=$1 kind=$2 corpus="$work/$1" found
  if [ ! -x "$build/$target" ]; then
    echo "$target: not built in $build" >&2
    return 1
  fi
  mkdir -p "$corpus"
  found=$(gather_seeds "$kind" "$corpus")
  echo "$target: $(ls "$corpus" | wc -l) seeds ($found from resources), ${seconds}s"
  "$build/$target" "$corpus" -dict="$here/$kind.dict" -max_total_time="$seconds" -timeout=5 \
    -rss_limit_mb=2048 -artifact_prefix="$artifacts/$target-" -print_final_stats=1 >"$work/$target.log" 2>&1 &
  pids[$target]=$!
}

report() {
  local target=$1 status
  wait "${pids[$target]}"
  status=$?
  if [ "$status" -eq 0 ]; then
    echo "$target: ok, $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$target.log" | grep -o '[0-9]*$') runs," \
      "$(grep -o 'cov: [0-9]*' "$work/$target.log" | tail -1)"
    return 0
  fi
  echo "$target: FAILED (exit $status); inputs kept in $artifacts" >&2
  tail -n 60 "$work/$target.log" >&2
  return 1
}

declare -A pids
failed=0
start_target fuzz_sheet_plist plist || failed=1
start_target fuzz_tmx tmx || failed=1
start_target fuzz_script script || failed=1
start_target fuzz_more_versions more || failed=1
start_target fuzz_game script || failed=1
for target in "${!pids[@]}"; do
  report "$target" || failed=1
done
exit "$failed"
