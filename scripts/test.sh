#!/usr/bin/env bash
# Installs what the suite needs, checks the formatting, then builds and runs
# every test: optimised, again under AddressSanitizer +
# UndefinedBehaviorSanitizer, and the fuzzers for a bounded time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$top/scripts/install-deps.sh"

status=0
summary=()
echo "==== format"
if bash "$top/scripts/check-format.sh"; then
  summary+=("format: clean")
else
  status=1
  summary+=("format: FAILED")
fi
for kind in release asan; do
  echo "==== $kind build"
  bash "$top/scripts/build.sh" "$kind"
  echo "==== $kind tests"
  log=$(mktemp)
  if ! (cd "$top/build/$kind" && ctest --output-on-failure -j "$jobs" --timeout 600) | tee "$log"; then
    status=1
  fi
  summary+=("$kind: $(grep -E 'tests passed|tests failed' "$log" | tail -n 1)")
  rm -f "$log"
done

echo "==== fuzzing"
if ! bash "$top/scripts/fuzz.sh" "${ORVANTA_FUZZ_SECONDS:-270}"; then
  status=1
  summary+=("fuzz: FAILED")
else
  summary+=("fuzz: clean")
fi

echo "==== summary"
printf '%s\n' "${summary[@]}"
exit $status
