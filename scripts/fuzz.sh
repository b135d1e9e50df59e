#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzzer.cpp) with clang under ASan +
# UBSan and runs each for its share of the given seconds (default 60),
# starting from the seed corpus that fuzz/seeds/NAME.sh makes with real
# tools (efix, tiffcp, pbmtog3, mscompress ...). Fails on any crash, leak,
# timeout or sanitizer report.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$top/build/fuzz"
targets=()
for source in "$top"/fuzz/*_fuzzer.cpp; do
  name=$(basename "$source" .cpp)
  targets+=("$name")
done

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANTA_FUZZ=ON -DORVANTA_SANITIZE=ON -DORVANTA_BENCH=OFF -DORVANTA_WERROR=ON >/dev/null
cmake --build "$build" --target "${targets[@]}"

seeds="$build/seeds"
rm -rf "$seeds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
  mkdir -p "$seeds/$target" "$work/$target"
  if [ -f "$top/fuzz/seeds/$target.sh" ]; then
    bash "$top/fuzz/seeds/$target.sh" "$seeds/$target" "$work/$target"
  fi
done

share=$((seconds / ${#targets[@]}))
((share > 0)) || share=1
status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "==== $target for ${share}s"
  if ! (cd "$build" && "$build/fuzz/$target" -max_total_time="$share" -max_len=65536 \
          -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
          "$corpus" "$seeds/$target"); then
    echo "$target: FAILED (crash input in $build)" >&2
    status=1
  fi
done
exit $status
