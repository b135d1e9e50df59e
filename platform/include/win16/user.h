// The parts of USER the programs need before windows exist: message boxes,
// beeps, cursors and string resources. The windowing layer grows this.
#pragma once

#include "win16/controls.h"
#include "win16/dialogs.h"
#include "win16/menus.h"
#include "win16/types.h"
#include "win16/windowing.h"

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

WIN16_API int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
WIN16_API void MessageBeep(UINT style);

// Display contexts of a window; window 0 is the whole screen (the desktop,
// 24 bits a pixel). Each DC got is given back with ReleaseDC (1 when it was).
WIN16_API HDC GetDC(HWND window);
// The whole window, frame included, its top left at (0, 0).
WIN16_API HDC GetWindowDC(HWND window);
WIN16_API int ReleaseDC(HWND window, HDC dc);

// Cursors: the system's are named by small numbers.
#define MAKEINTRESOURCE(id) \
  (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(id))))
inline bool IS_INTRESOURCE(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)

WIN16_API HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
WIN16_API HCURSOR SetCursor(HCURSOR cursor);  // the previous cursor
WIN16_API HCURSOR GetCursor();

// Icons: the system's, or a program's icon resources (win16/resources.h).
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
WIN16_API HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// Draws the icon with its top left at (x, y) in logical units.
WIN16_API BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// String tables: a program hands its table to the layer at start-up
// (win16/resources.h); LoadString copies at most size - 1 bytes and ends
// them with a 0. Result: the bytes copied, 0 when there is no such string.
WIN16_API int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// Bitmap resources (win16/resources.h), by name or MAKEINTRESOURCE(id); a
// name "#123" means id 123. A picture of only black and white becomes a
// monochrome bitmap, any other a bitmap of the screen's 24-bit format.
// 0 for an unknown name or instance, a malformed picture, and for the
// system bitmaps (instance 0), which the layer does not have.
WIN16_API HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// DrawText: formatted text in a rectangle. Result: the height of the text
// (with DT_VCENTER or DT_BOTTOM: from the rectangle's top to the text's
// bottom); 0 on failure.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;  // with DT_SINGLELINE only
constexpr UINT DT_BOTTOM = 0x0008;   // with DT_SINGLELINE only
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_INTERNAL = 0x1000;

WIN16_API int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);

// System metrics (GetSystemMetrics): those of a 1024 x 768 screen with the
// VGA sizes of the window parts.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYKANJIWINDOW = 18;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_DEBUG = 22;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_MENUDROPALIGNMENT = 40;
constexpr int SM_PENWINDOWS = 41;
constexpr int SM_DBCSENABLED = 42;
constexpr int SM_CMETRICS = 43;

WIN16_API int GetSystemMetrics(int index);  // 0 for an unknown index

// Rectangles filled, framed or inverted on a DC (logical coordinates; right
// and bottom are outside the rectangle).
WIN16_API int FillRect(HDC dc, const RECT FAR* rect, HBRUSH brush);
WIN16_API int FrameRect(HDC dc, const RECT FAR* rect, HBRUSH brush);
WIN16_API void InvertRect(HDC dc, const RECT FAR* rect);
