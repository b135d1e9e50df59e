#!/usr/bin/env bash
# make-disk.sh OUT SETUP ZELTA_VW TELDIR GLYPHON
#
# Makes the distribution disk in the folder OUT: SETUP.EXE (the installer
# as it is) and the 20 files it installs, compressed with mscompress under
# their disk names. ZELTA_VW, TELDIR and GLYPHON are the programs given
# (the viewer, libteldir.so and libglyphon.so of a build); the settings
# files, the phone book and the manual come from files/ beside this
# script; the suite's files this tree does not build are stand-ins that say
# so. Every file is expanded again with msexpand and compared with what was
# compressed. OUT is emptied first. A: can be mapped to it
# (ORVANTA_DRIVE_A=OUT).
set -euo pipefail

if [ $# -ne 5 ]; then
  echo "usage: make-disk.sh OUT SETUP ZELTA_VW TELDIR GLYPHON" >&2
  exit 2
fi
out=$1 setup=$2 viewer=$3 teldir=$4 glyphon=$5
here=$(cd "$(dirname "$0")" && pwd)
for tool in mscompress msexpand; do
  command -v "$tool" >/dev/null || { echo "make-disk.sh: $tool is not installed" >&2; exit 1; }
done

# The installed name of each file and its name on the disk, in SETUP's order.
table=(
  COMAPP.DLL:COMAPP.DL_ COMAPP.INI:COMAPP.IN_ COMAPPL.EXE:COMAPPL.EX_ VARNOK.DLL:VARNOK.DL_
  KESTOR.EXE:KESTOR.EX_ TULMIRA.INI:TULMIRA.IN_ IMGCORE.DLL:IMGCORE.DL_ LINOFACE.DLL:LINOFACE.DL_
  PIXMOR.DLL:PIXMOR.DL_ IMGLOR.DLL:IMGLOR.DL_ DRAVEN.DLL:DRAVEN.DL_ TRAMOLI.H:TRAMOLI.H_
  TRAMOLI.DLL:TRAMOLI.DL_ KOPRIN.DRV:KOPRIN.DR_ TELDIR.DLL:TELDIR.DL_ LISTAR.TXT:LISTAR.TX_
  ZELTA_VW.EXE:ZELTA_VW.EX_ GLYPHON.DLL:GLYPHON.DL_ CTL3D.DLL:CTL3D.DL_ USERDOC.WRI:USERDOC.WR_
)

# What each stand-in stands for.
declare -A standing=(
  [COMAPP.DLL]="the communication application's library"
  [COMAPPL.EXE]="the communication application, which talks to the fax modem"
  [VARNOK.DLL]="a library of the communication application"
  [KESTOR.EXE]="the QR55 adapter program"
  [IMGCORE.DLL]="the suite's image library"
  [LINOFACE.DLL]="the header line font library"
  [PIXMOR.DLL]="a library of the suite's image handling"
  [IMGLOR.DLL]="a library of the suite's image handling"
  [DRAVEN.DLL]="a driver library of the suite"
  [TRAMOLI.H]="the header of the suite's developer library"
  [TRAMOLI.DLL]="the suite's developer library"
  [KOPRIN.DRV]="the T.611 fax printer driver"
  [CTL3D.DLL]="the 3-D controls library"
)

rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/files" "$stage/check"

for row in "${table[@]}"; do
  name=${row%%:*}
  case $name in
    ZELTA_VW.EXE) cp "$viewer" "$stage/files/$name" ;;
    TELDIR.DLL) cp "$teldir" "$stage/files/$name" ;;
    GLYPHON.DLL) cp "$glyphon" "$stage/files/$name" ;;
    COMAPP.INI | TULMIRA.INI | LISTAR.TXT | USERDOC.WRI) cp "$here/files/$name" "$stage/files/$name" ;;
    *)
      if [ "$name" = TRAMOLI.H ]; then
        printf '/* TRAMOLI.H: stand-in for %s.\r\n   The Orvanta fax suite ships the real file; this disk was made\r\n   from a build that does not make it. */\r\n' \
          "${standing[$name]}" > "$stage/files/$name"
      else
        printf '%s: stand-in for %s.\r\nThe Orvanta fax suite ships the real file; this disk was made from a\r\nbuild that does not make it, so nothing runs it.\r\n' \
          "$name" "${standing[$name]}" > "$stage/files/$name"
      fi
      ;;
  esac
done

for row in "${table[@]}"; do
  name=${row%%:*} disk=${row##*:}
  size=$(stat -c %s "$stage/files/$name")
  # mscompress loses the content of files under 16 bytes.
  if [ "$size" -lt 16 ]; then
    echo "make-disk.sh: $name has $size bytes; the disk needs 16 at least" >&2
    exit 1
  fi
  (cd "$stage/files" && mscompress "$name" >/dev/null)
  mv "$stage/files/${name}_" "$out/$disk"
  # Expanded again, it must be what was compressed (msexpand may write
  # beyond the length the header gives: only that length counts).
  cp "$out/$disk" "$stage/check/X_"
  rm -f "$stage/check/X"
  (cd "$stage/check" && msexpand X_ >/dev/null)
  if ! head -c "$size" "$stage/check/X" | cmp -s - "$stage/files/$name"; then
    echo "make-disk.sh: $disk does not expand to $name" >&2
    exit 1
  fi
done

install -m 0755 "$setup" "$out/SETUP.EXE"
echo "$out"
