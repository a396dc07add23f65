#!/usr/bin/env bash
# Plays one runner script with the native runner and with the node runner, each on fresh data in a folder of
# its own, and fails unless the event logs and every screenshot are the same, byte for byte.
#   compare_runners.sh NATIVE_WOBBLIX NODE_WOBBLIX_JS SCRIPT
set -euo pipefail
native=$(realpath "$1")
node_runner=$(realpath "$2")
script=$(realpath "$3")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fixed seed and clock, so that two runs can be the same; a script's own options come after and win.
options=(--seed 7 --clock 2024-05-01T10:00:00)
while read -r line; do
  read -ra extra <<<"${line#\# options:}"
  options+=("${extra[@]}")
done < <(grep '^# options:' "$script" || true)

play() {
  local dir=$1
  shift
  mkdir -p "$dir/data"
  if ! (cd "$dir" && "$@" --headless --script "$script" --data "$dir/data" "${options[@]}" >"$dir/events.jsonl" 2>"$dir/log.txt"); then
    echo "$* failed on $(basename "$script"):"
    tail -5 "$dir/log.txt"
    exit 1
  fi
}

play "$work/native" "$native"
play "$work/node" node --no-experimental-fetch "$node_runner"

# A script that reads the machine's clock ("--clock now") starts each run at its own moment: the time its first
# event reports is the one thing the two runs may not share.
if [[ " ${options[*]} " == *" --clock now "* ]]; then
  for runner in native node; do
    sed -i -E '1s/"clock":"[0-9T:-]+"/"clock":"(now)"/' "$work/$runner/events.jsonl"
  done
fi

if ! cmp -s "$work/native/events.jsonl" "$work/node/events.jsonl"; then
  echo "the node runner's events differ from the native runner's for $(basename "$script"):"
  diff "$work/native/events.jsonl" "$work/node/events.jsonl" | head -20
  exit 1
fi
count=0
while IFS= read -r -d '' shot; do
  name=${shot#"$work/native/"}
  if ! cmp -s "$shot" "$work/node/$name"; then
    echo "screenshot $name differs between the native and the node runner"
    exit 1
  fi
  count=$((count + 1))
done < <(find "$work/native" -name '*.png' -print0)
echo "$(basename "$script"): $(wc -l <"$work/native/events.jsonl") events and $count pictures the same"
