# Seeds for the TIFF reader: small real fax files of the shapes it meets.
# $1: the folder to fill; $2: a scratch folder.
seeds=$1 work=$2
printf 'SEED PAGE\nA short line\n\nThe end.\n' | pbmtext -builtin fixed -width 320 >"$work/text.pbm"
efix -i pbm -o tiffg3 -r 204x196 -p 40x12mm -n "$work/fine.tif" "$work/text.pbm" 2>/dev/null
efix -i pbm -o tiffg3 -r 204x98 -p 40x12mm -n "$work/standard.tif" "$work/text.pbm" 2>/dev/null
cp "$work/fine.tif" "$seeds/fine.tif"
cp "$work/standard.tif" "$seeds/standard.tif"
tiffcp -c g3:fill -f lsb2msb "$work/fine.tif" "$seeds/lsb2msb.tif" 2>/dev/null
tiffcp -B -r 8 -c g3 "$work/fine.tif" "$seeds/big-endian-strips.tif" 2>/dev/null
tiffcp -c g3 "$work/fine.tif" "$work/standard.tif" "$seeds/two-pages.tif" 2>/dev/null
# Ghostscript's fax devices: PageNumber totals of 0, two-dimensional G3,
# Group 4 and rows of runs.
for device in tiffg32d tiffg4 tiffcrle; do
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=$device -r204x98 -g1728x80 -sOutputFile="$seeds/$device.tif" \
    -c '/Helvetica findfont 20 scalefont setfont 10 30 moveto (Seed) show showpage showpage' \
    >/dev/null 2>&1
done
tiffcp -c g3:2d -f lsb2msb -r 5 "$work/fine.tif" "$seeds/2d-strips.tif" 2>/dev/null
