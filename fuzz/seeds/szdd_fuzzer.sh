# Seeds for the SZDD expander: files compressed by mscompress, a cut one and
# a plain one. $1: the folder to fill; $2: a scratch folder.
seeds=$1 work=$2
for i in $(seq 120); do echo "SETUP copies line $((i % 7))"; done >"$work/text.txt"
head -c 2000 /dev/urandom >"$work/random.bin"
: >"$work/empty.bin"
(cd "$work" && mscompress text.txt random.bin empty.bin >/dev/null)
cp "$work/text.txt_" "$work/random.bin_" "$work/empty.bin_" "$seeds/"
head -c 100 "$work/text.txt_" >"$seeds/cut.txt_"
cp "$work/text.txt" "$seeds/plain.txt"
