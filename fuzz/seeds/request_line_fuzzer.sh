# Seeds for the request line: the first byte is the size of the pieces the
# line comes in, then what comapp-host sends (show, print, refresh) and
# what other programs may (a bare command line, a -P switch, a line too
# long, a carriage return, a NUL). $1: the folder to fill.
seeds=$1
printf '\001COMMAND C:\\FAX\\IN001.TIF\n' >"$seeds/show"
printf '\007COMMAND /P C:\\FAX\\IN001.TIF\n' >"$seeds/print"
printf '\000REFRESH\r\n' >"$seeds/refresh"
printf '\003COMMAND -P   z:\\home\\user\\fax pages\\a.b.t4\nREFRESH\n' >"$seeds/dash-print"
printf '\005/p c:\\fax-pages\\in002.tiff' >"$seeds/command-line"
{ printf '\011COMMAND C:\\'; head -c 300 /dev/zero | tr '\0' N; printf '.TIF\n'; } >"$seeds/too-long"
printf '\002COMMAND A\000.TIF\n' >"$seeds/nul"
