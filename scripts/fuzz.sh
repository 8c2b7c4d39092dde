#!/bin/sh
# Runs every fuzz target of a fuzz build: first on the inputs that once failed (kept in
# fuzz/regressions/<target>), then for a bounded time on new inputs. A failing input is
# copied into the regressions folder and fails the run.
set -u
build=$1
seconds=$2
status=0
passed=0
failed=0
for target in "$build"/*_fuzz; do
  name=$(basename "$target" _fuzz)
  regressions=fuzz/regressions/$name
  mkdir -p "$regressions"
  work=$(mktemp -d)
  if [ -n "$(ls -A "$regressions")" ]; then
    if ! "$target" -runs=0 "$regressions"/* >"$work/replay.log" 2>&1; then
      echo "fuzz $name: a kept input fails again"; tail -20 "$work/replay.log"; status=1
      failed=$((failed + 1)); rm -rf "$work"; continue
    fi
  fi
  mkdir "$work/corpus"
  if "$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/" "$work/corpus" "$regressions" >"$work/fuzz.log" 2>&1; then
    echo "fuzz $name: $(grep -o 'Done [0-9]* runs' "$work/fuzz.log" | tail -1) in ${seconds}s, no failure"
    passed=$((passed + 1))
  else
    echo "fuzz $name: FAILED"; tail -30 "$work/fuzz.log"
    for f in "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-*; do
      [ -e "$f" ] && cp "$f" "$regressions/" && echo "kept $regressions/$(basename "$f")"
    done
    status=1
    failed=$((failed + 1))
  fi
  rm -rf "$work"
done
echo "fuzz: $passed passed, $failed failed"
exit $status
