#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan + UBSan and runs each
# for its share of the given seconds (default 60), starting from a small
# corpus of fax files made here with efix, tiffcp and pbmtog3, and of
# compressed files made with mscompress. Fails on any crash, leak, timeout
# or sanitizer report.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$top/build/fuzz"
targets=(tiff_fuzzer t4_fuzzer szdd_fuzzer)

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANTA_FUZZ=ON -DORVANTA_SANITIZE=ON -DORVANTA_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"

# Seed corpus: small real fax files of the shapes the reader meets.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/tiff_fuzzer" "$seeds/t4_fuzzer" "$seeds/szdd_fuzzer"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'SEED PAGE\nA short line\n\nThe end.\n' | pbmtext -builtin fixed -width 320 >"$work/text.pbm"
efix -i pbm -o tiffg3 -r 204x196 -p 40x12mm -n "$work/fine.tif" "$work/text.pbm" 2>/dev/null
efix -i pbm -o tiffg3 -r 204x98 -p 40x12mm -n "$work/standard.tif" "$work/text.pbm" 2>/dev/null
t=$seeds/tiff_fuzzer
cp "$work/fine.tif" "$t/fine.tif"
cp "$work/standard.tif" "$t/standard.tif"
tiffcp -c g3:fill -f lsb2msb "$work/fine.tif" "$t/lsb2msb.tif" 2>/dev/null
tiffcp -B -r 8 -c g3 "$work/fine.tif" "$t/big-endian-strips.tif" 2>/dev/null
tiffcp -c g3 "$work/fine.tif" "$work/standard.tif" "$t/two-pages.tif" 2>/dev/null
pbmtog3 -nofixedwidth "$work/text.pbm" >"$seeds/t4_fuzzer/text.g3" 2>/dev/null
pbmtog3 -nofixedwidth -reversebits "$work/text.pbm" >"$seeds/t4_fuzzer/reversed.g3" 2>/dev/null
cp "$t/fine.tif" "$seeds/t4_fuzzer/tiff-as-raw"
z=$seeds/szdd_fuzzer
for i in $(seq 120); do echo "SETUP copies line $((i % 7))"; done >"$work/text.txt"
head -c 2000 /dev/urandom >"$work/random.bin"
: >"$work/empty.bin"
(cd "$work" && mscompress text.txt random.bin empty.bin >/dev/null)
cp "$work/text.txt_" "$work/random.bin_" "$work/empty.bin_" "$z/"
head -c 100 "$work/text.txt_" >"$z/cut.txt_"
cp "$work/text.txt" "$z/plain.txt"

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
