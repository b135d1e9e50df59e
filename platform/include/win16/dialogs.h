// Dialog boxes from templates and the dialog manager.
#pragma once

#include "win16/controls.h"
#include "win16/types.h"
#include "win16/windowing.h"

// A dialog procedure answers TRUE for a message it handled (and, for
// WM_CTLCOLOR, gives the brush itself as its answer).
using DLGPROC = BOOL(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// One control of a template; coordinates in dialog units.
struct DialogItem {
  int id = 0;
  const char* className = nullptr;  // "BUTTON", "EDIT", ... or a program class
  const char* text = nullptr;
  DWORD style = 0;  // WS_CHILD and WS_VISIBLE are added when missing
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

// A dialog template, found by name (any case) or MAKEINTRESOURCE(id).
struct DialogResource {
  LPCSTR name = nullptr;  // nullptr: found by id only
  WORD id = 0;            // 0: found by name only
  DWORD style = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  LPCSTR caption = nullptr;
  LPCSTR menu = nullptr;
  LPCSTR className = nullptr;  // nullptr: the dialog class
  int pointSize = 0;           // with DS_SETFONT
  LPCSTR faceName = nullptr;   // with DS_SETFONT
  const DialogItem* items = nullptr;
  int itemCount = 0;
};

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

// Dialog messages.
constexpr UINT DM_GETDEFID = 0x0400;  // WM_USER
constexpr UINT DM_SETDEFID = 0x0401;
constexpr WORD DC_HASDEFID = 0x534B;  // HIWORD of DM_GETDEFID's answer

// Window bytes of a dialog.
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_DLGPROC = 4;
constexpr int DWL_USER = 8;
constexpr int DLGWINDOWEXTRA = 30;

// WM_GETDLGCODE answers (DLGC_*) are in win16/controls.h.

// The class every template without its own class makes.
#define WC_DIALOG "#32770"

WIN16_API HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
WIN16_API HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                                 LPARAM param);
WIN16_API HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogResource* dialog,
                                         HWND owner, DLGPROC proc, LPARAM param);
// Modal: -1 when the dialog cannot be made, else EndDialog's result.
WIN16_API int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
WIN16_API int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                             LPARAM param);
WIN16_API int DialogBoxIndirectParam(HINSTANCE instance, const DialogResource* dialog, HWND owner,
                                     DLGPROC proc, LPARAM param);
WIN16_API void EndDialog(HWND dialog, int result);
WIN16_API LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
WIN16_API BOOL IsDialogMessage(HWND dialog, LPMSG msg);

WIN16_API LONG GetDialogBaseUnits();  // LOWORD: width, HIWORD: height
WIN16_API void MapDialogRect(HWND dialog, LPRECT rect);

WIN16_API void SetDlgItemText(HWND dialog, int id, LPCSTR text);
WIN16_API int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
WIN16_API void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
WIN16_API UINT GetDlgItemInt(HWND dialog, int id, BOOL FAR* translated, BOOL isSigned);
WIN16_API void CheckDlgButton(HWND dialog, int id, UINT check);
WIN16_API UINT IsDlgButtonChecked(HWND dialog, int id);
WIN16_API void CheckRadioButton(HWND dialog, int first, int last, int check);
WIN16_API LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam,
                                     LPARAM lParam);
WIN16_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
WIN16_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
