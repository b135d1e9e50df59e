// The common File Open and Save As dialogs.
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

WIN16_API BOOL GetOpenFileName(OPENFILENAME FAR* ofn);
WIN16_API BOOL GetSaveFileName(OPENFILENAME FAR* ofn);
WIN16_API DWORD CommDlgExtendedError(void);
// 0: the title is in buffer; above 0: the buffer size needed; below 0: the
// name is not a valid file name.
WIN16_API short GetFileTitle(LPCSTR file, LPSTR title, UINT bufferSize);
