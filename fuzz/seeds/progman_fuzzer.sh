# Seeds for Program Manager's DDE commands and group files.
# $1: the folder to fill; $2: a scratch folder.
seeds=$1
printf '[CreateGroup(ORVANTA)][AddItem(NOTEPAD.EXE C:\\X.INI,"Phone, Book",progman.exe,25)]' >"$seeds/execute"
printf '[ShowGroup("A (b)",2)] [DeleteGroup(A)]' >"$seeds/quoted"
printf '[Group]\r\nName=ORVANTA\r\nShowCommand=1\r\n[Item]\r\nCommand=C:\\A.EXE\r\nTitle=A\r\nIconPath=\r\nIconIndex=0\r\n' >"$seeds/group.grp"
