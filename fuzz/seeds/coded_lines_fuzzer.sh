# Seeds for the decoder of two-dimensional T.4, T.6 and modified Huffman
# rows: raw pages from Ghostscript's fax devices and a strip of a TIFF
# file of rows, each behind the four bytes that say how to read it.
# $1: the folder to fill; $2: a scratch folder.
seeds=$1 work=$2
page='/Helvetica findfont 24 scalefont setfont 20 60 moveto (Seed page 0123) show
      4 setlinewidth 0 0 moveto 600 90 lineto stroke showpage'
render() { gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE="$1" -r204x98 -g1728x100 \
             -sOutputFile="$2" -c "$page" >/dev/null 2>&1; }
render faxg32d "$work/page.g3" && { printf '\000\000\000\000'; cat "$work/page.g3"; } >"$seeds/2d"
render faxg4 "$work/page.g4" && { printf '\001\000\000\000'; cat "$work/page.g4"; } >"$seeds/g4"
render faxg4 "$work/page.g4" && { printf '\001\000\040\200'; cat "$work/page.g4"; } >"$seeds/g4-strips"
# The first strip of a TIFF file of rows, found with tiffinfo.
if render tiffcrle "$work/rows.tif"; then
  strip=$(tiffinfo -s "$work/rows.tif" 2>/dev/null | awk '/^ +0: \[/ { gsub(/[\[\],]/, " "); print $2, $3; exit }')
  set -- $strip
  if [ -n "${2:-}" ]; then
    { printf '\002\000\000\000'; dd if="$work/rows.tif" bs=1 skip="$1" count="$2" 2>/dev/null; } >"$seeds/rows"
  fi
fi
