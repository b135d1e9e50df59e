#!/usr/bin/env bash
# The main job: installs what the suite needs, builds it and turns the
# bundled sample fax into page images with fax2pbm.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh" release
fax2pbm="$top/build/release/tools/fax2pbm/fax2pbm"
sample="$top/samples/letter.tif"
out="$top/out"
mkdir -p "$out"
"$fax2pbm" --info "$sample"
pages=$("$fax2pbm" --info "$sample" | sed -n 's/^pages=//p')
for ((p = 1; p <= pages; p++)); do
  "$fax2pbm" --page "$p" "$sample" "$out/letter-page$p.pbm"
  if command -v pnmtopng >/dev/null 2>&1; then
    pnmtopng "$out/letter-page$p.pbm" >"$out/letter-page$p.png"
  fi
  echo "page $p -> $out/letter-page$p.pbm"
done
