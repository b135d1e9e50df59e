#!/usr/bin/env bash
# The main job: installs what the suite needs, builds it and opens the
# bundled sample fax in the viewer. With a display the viewer comes up in a
# window for you to work with; close it to go on. Then a headless run takes
# a short scripted tour of the fax and leaves PNG snapshots of the desktop
# in out/, and fax2pbm writes the decoded pages beside them; the sample is
# printed to a PDF file, and the installer puts the suite from its disk
# into a fresh session whose Program Manager is snapshotted.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh" release
bin="$top/build/release"
sample="$top/samples/letter.tif"
out="$top/out"
mkdir -p "$out"

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && "${ORVANTA_DISPLAY:-}" != headless ]]; then
  echo "zelta_vw: showing $sample in a window; close it to go on"
  "$bin/viewer/zelta_vw" "$sample" || echo "zelta_vw ended with status $?"
fi

(cd "$out" && ORVANTA_DISPLAY=headless ORVANTA_SCRIPT="$top/samples/letter-tour.script" \
  "$bin/viewer/zelta_vw" "$sample")
for png in "$out"/viewer-*.png; do echo "desktop snapshot -> $png"; done

fax2pbm="$bin/tools/fax2pbm/fax2pbm"
pages=$("$fax2pbm" --info "$sample" | sed -n 's/^pages=//p')
for ((p = 1; p <= pages; p++)); do
  "$fax2pbm" --page "$p" "$sample" "$out/letter-page$p.pbm"
  echo "page $p -> $out/letter-page$p.pbm"
done

# Printing: the sample printed with /P on the PDF printer of a session of
# its own, as a user prints a fax without opening it.
printing="$out/print-session"
rm -rf "$printing"
ORVANTA_DISPLAY=headless ORVANTA_ROOT="$printing" "$bin/viewer/zelta_vw" /P "$sample"
cp "$printing/drive_c/PDF/LETTER.pdf" "$out/letter.pdf"
echo "printed -> $out/letter.pdf"

# The installer: the distribution disk made from this build, installed into
# a fresh session of its own; the snapshot shows Program Manager with the
# ORVANTA group SETUP made.
cmake --build "$bin" --target setup_disk >/dev/null
session="$out/setup-session"
rm -rf "$session"
printf 'key Enter\nanswer OK\nanswer OK\nsnapshot %s\n' "$out/setup-group.png" > "$out/setup.script"
(cd "$bin/disk" && ORVANTA_DISPLAY=headless ORVANTA_ROOT="$session" ORVANTA_DRIVE_A="$bin/disk" \
  ORVANTA_SCRIPT="$out/setup.script" ./SETUP.EXE 2>/dev/null)
echo "installed into $session/drive_c/ORVANTA"
echo "desktop snapshot -> $out/setup-group.png"
