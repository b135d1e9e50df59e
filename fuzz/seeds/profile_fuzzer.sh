# Seeds for the profile reader: a WIN.INI, a COMAPP.INI with quotes and
# repeated sections, a file whose lines end in CR alone.
# $1: the folder to fill; $2: a scratch folder.
seeds=$1
printf '[windows]\r\nload=\r\nrun=\r\n\r\n[intl]\r\niCountry=1\r\n\r\n[devices]\r\n\r\n[PrinterPorts]\r\n' >"$seeds/win.ini"
printf '; suite settings\n[PHONE BOOK]\nFILENAME=C:\\FAX\\LISTAR.TXT\n[PARAMETERS]\n  DEFAULTDIR = "C:\\FAX\\" \nMAINDIRECTORY=C:\\ORVANTA\n[USERINFO]\nSNAME=Zelta\nSPHONE=0123\n[parameters]\nDefaultDir=second\n' >"$seeds/comapp.ini"
printf '[Configuration]\rLeftMargin=10\rRightMargin=12\r[Configuration]\nLeftMargin=99' >"$seeds/cr-only.ini"
