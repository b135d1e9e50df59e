# Seeds for the T.4 decoder: coded pages in both bit orders, and a TIFF file
# read as raw data. $1: the folder to fill; $2: a scratch folder.
seeds=$1 work=$2
printf 'SEED PAGE\nA short line\n\nThe end.\n' | pbmtext -builtin fixed -width 320 >"$work/text.pbm"
pbmtog3 -nofixedwidth "$work/text.pbm" >"$seeds/text.g3" 2>/dev/null
pbmtog3 -nofixedwidth -reversebits "$work/text.pbm" >"$seeds/reversed.g3" 2>/dev/null
efix -i pbm -o tiffg3 -r 204x196 -p 40x12mm -n "$seeds/tiff-as-raw" "$work/text.pbm" 2>/dev/null
