# Seeds for the phone book reader: a book of CR LF lines with a remark, a
# line without TAB and a long line; one of CR-only lines; one of LF-only
# lines without a last line end; one with a NUL; a name that begins
# another's before it.
# $1: the folder to fill; $2: a scratch folder.
seeds=$1
long=$(head -c 400 /dev/zero | tr '\0' 'L')
printf 'Smith\t12 34\r\nJones\t(0) 5-6\tremark\r\nno tab here\r\n%s\t1\r\nBad\t12A\r\n' "$long" >"$seeds/crlf.phb"
printf 'Gamma\t3\rAlpha\t1\rBeta\t2\r' >"$seeds/cr-only.phb"
printf 'Gamma\t3\nAlpha\t1\nBeta\t2' >"$seeds/lf-only.phb"
printf 'One\t1\r\nTwo\t2\000Three\t3\r\n' >"$seeds/nul.phb"
printf 'Smithson\t111\r\nSmith\t222\r\n  Pat \t!P9W12\r\n\xc9cole\t33\r\n' >"$seeds/prefix.phb"
