// The common File Open and Save As dialogs, and Print Setup.
#pragma once

#include "win16/types.h"

// A hook sees the dialog's messages before the dialog does; TRUE means handled.
using LPOFNHOOKPROC = UINT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// What a program asks of the dialog and what it gets back. lStructSize is
// sizeof(OPENFILENAME), or 72, the record's size on the 16-bit system.
struct OPENFILENAME {
  DWORD lStructSize = 0;
  HWND hwndOwner = 0;
  HINSTANCE hInstance = 0;
  // Pairs of NUL-ended texts (description, patterns separated by ';'),
  // ended by an empty text.
  LPCSTR lpstrFilter = nullptr;
  LPSTR lpstrCustomFilter = nullptr;
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 0;  // 1-based; out: the type the user left shown
  // In: the initial name (or empty). Out: the chosen full path.
  LPSTR lpstrFile = nullptr;
  DWORD nMaxFile = 0;              // bytes of lpstrFile, NUL included
  LPSTR lpstrFileTitle = nullptr;  // out: the name without its directory
  DWORD nMaxFileTitle = 0;
  LPCSTR lpstrInitialDir = nullptr;
  LPCSTR lpstrTitle = nullptr;  // nullptr: "Open" or "Save As"
  DWORD Flags = 0;
  UINT nFileOffset = 0;          // out: offset of the name in lpstrFile
  UINT nFileExtension = 0;       // out: offset of the extension (after '.')
  LPCSTR lpstrDefExt = nullptr;  // up to three characters, without '.'
  LPARAM lCustData = 0;
  LPOFNHOOKPROC lpfnHook = nullptr;
  LPCSTR lpTemplateName = nullptr;
};
using LPOPENFILENAME = OPENFILENAME*;

// OPENFILENAME.Flags.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;

// CommDlgExtendedError: 0 after a cancel; otherwise why the dialog failed.
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
constexpr DWORD CDERR_NOHINSTANCE = 0x0004;
constexpr DWORD CDERR_LOADSTRFAILURE = 0x0005;
constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
constexpr DWORD CDERR_LOADRESFAILURE = 0x0007;
constexpr DWORD CDERR_LOCKRESFAILURE = 0x0008;
constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
constexpr DWORD CDERR_MEMLOCKFAILURE = 0x000A;
constexpr DWORD CDERR_NOHOOK = 0x000B;
constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
// The path did not fit in lpstrFile; its first two bytes hold the size
// needed (low byte first).
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// Control ids of the File Open / Save As dialogs (also what scripts use).
constexpr int chx1 = 0x0410;     // "Read Only"
constexpr int pshHelp = 0x040E;  // "Help"
constexpr int stc1 = 0x0440;     // the current directory
constexpr int stc2 = 0x0441;     // "List Files of Type:"
constexpr int stc3 = 0x0442;     // "File Name:"
constexpr int stc4 = 0x0443;     // "Drives:"
constexpr int lst1 = 0x0460;     // matching files
constexpr int lst2 = 0x0461;     // directories
constexpr int cmb1 = 0x0470;     // file types (the filter)
constexpr int cmb2 = 0x0471;     // drives
constexpr int edt1 = 0x0480;     // file name

// Registered message sent to the owner when Help is pressed.
#define HELPMSGSTRING "commdlg_help"

// Print Setup: the printer chosen and its settings. lStructSize is
// sizeof(PRINTDLG), or 52, the record's size on the 16-bit system. The
// dialog gives hDevMode and hDevNames as global blocks that the caller
// frees; blocks passed in say where the dialog starts and are replaced.
using LPPRINTHOOKPROC = UINT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using LPSETUPHOOKPROC = UINT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLG {
  DWORD lStructSize = 0;
  HWND hwndOwner = 0;
  HGLOBAL hDevMode = 0;   // a DEVMODE
  HGLOBAL hDevNames = 0;  // a DEVNAMES
  HDC hDC = 0;            // out, with PD_RETURNDC or PD_RETURNIC
  DWORD Flags = 0;
  UINT nFromPage = 0;
  UINT nToPage = 0;
  UINT nMinPage = 0;
  UINT nMaxPage = 0;
  UINT nCopies = 0;
  HINSTANCE hInstance = 0;
  LPARAM lCustData = 0;
  LPPRINTHOOKPROC lpfnPrintHook = nullptr;
  LPSETUPHOOKPROC lpfnSetupHook = nullptr;
  LPCSTR lpPrintTemplateName = nullptr;
  LPCSTR lpSetupTemplateName = nullptr;
  HGLOBAL hPrintTemplate = 0;
  HGLOBAL hSetupTemplate = 0;
};
using LPPRINTDLG = PRINTDLG*;

// The names of a printer: offsets from the start of the block to the
// NUL-ended driver, device and port names that follow the record.
struct DEVNAMES {
  UINT wDriverOffset;
  UINT wDeviceOffset;
  UINT wOutputOffset;
  UINT wDefault;  // DN_DEFAULTPRN: the printer is the default one
};
using LPDEVNAMES = DEVNAMES*;
constexpr UINT DN_DEFAULTPRN = 0x0001;

// PRINTDLG.Flags.
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_SHOWHELP = 0x00000800;
constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;
constexpr DWORD PD_ENABLESETUPHOOK = 0x00002000;
constexpr DWORD PD_ENABLEPRINTTEMPLATE = 0x00004000;
constexpr DWORD PD_ENABLESETUPTEMPLATE = 0x00008000;
constexpr DWORD PD_ENABLEPRINTTEMPLATEHANDLE = 0x00010000;
constexpr DWORD PD_ENABLESETUPTEMPLATEHANDLE = 0x00020000;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// CommDlgExtendedError after PrintDlg.
constexpr DWORD PDERR_SETUPFAILURE = 0x1001;
constexpr DWORD PDERR_PARSEFAILURE = 0x1002;
constexpr DWORD PDERR_RETDEFFAILURE = 0x1003;
constexpr DWORD PDERR_LOADDRVFAILURE = 0x1004;
constexpr DWORD PDERR_GETDEVMODEFAIL = 0x1005;
constexpr DWORD PDERR_INITFAILURE = 0x1006;
constexpr DWORD PDERR_NODEVICES = 0x1007;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_DNDMMISMATCH = 0x1009;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;

// Control ids of the Print Setup dialog (also what scripts use).
constexpr int psh1 = 0x0400;  // "Options..."
constexpr int rad1 = 0x0420;  // "Portrait"
constexpr int rad2 = 0x0421;  // "Landscape"
constexpr int rad3 = 0x0422;  // "Default Printer"
constexpr int rad4 = 0x0423;  // "Specific Printer:"
constexpr int grp1 = 0x0430;  // "Printer"
constexpr int grp2 = 0x0431;  // "Orientation"
constexpr int grp3 = 0x0432;  // "Paper"
constexpr int cmb3 = 0x0472;  // paper source
// stc1: the default printer's name; cmb1: the printers; cmb2: paper sizes.

WIN16_API BOOL PrintDlg(PRINTDLG FAR* pd);

WIN16_API BOOL GetOpenFileName(OPENFILENAME FAR* ofn);
WIN16_API BOOL GetSaveFileName(OPENFILENAME FAR* ofn);
WIN16_API DWORD CommDlgExtendedError(void);
// 0: the title is in buffer; above 0: the buffer size needed; below 0: the
// name is not a valid file name.
WIN16_API short GetFileTitle(LPCSTR file, LPSTR title, UINT bufferSize);
