// Windows, window classes, the message queue, painting, focus and capture,
// atoms and the clipboard.
#pragma once

#include "win16/messages.h"
#include "win16/types.h"

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL(CALLBACK*)(HWND, LPARAM);
using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT, DWORD);

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
using LPWNDCLASS = WNDCLASS*;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

struct CREATESTRUCT {
  void FAR* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS FAR* lppos;
};

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// The 16-bit CW_USEDEFAULT, 0x8000 as a signed int.
constexpr int CW_USEDEFAULT = -32768;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SetWindowPos.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;
constexpr HWND HWND_BROADCAST = 0xFFFF;

// GetWindow.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// GetWindowWord/Long, GetClassWord/Long.
constexpr int GWL_WNDPROC = -4;
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

// Extended styles.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr int GCL_MENUNAME = -8;
constexpr int GCW_HBRBACKGROUND = -10;
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;
constexpr int GCW_HMODULE = -16;
constexpr int GCW_CBWNDEXTRA = -18;
constexpr int GCW_CBCLSEXTRA = -20;
constexpr int GCL_WNDPROC = -24;
constexpr int GCW_STYLE = -26;

// PeekMessage.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// System colours (GetSysColor); a class brush may be one of them + 1.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_ENDCOLORS = COLOR_BTNHIGHLIGHT;

WIN16_API DWORD GetSysColor(int index);
// A brush of the system colour, owned by the layer (never deleted).
WIN16_API HBRUSH GetSysColorBrush(int index);

// Classes. Names are compared without regard to case; an application class
// belongs to its instance, a CS_GLOBALCLASS one to the session.
WIN16_API ATOM RegisterClass(const WNDCLASS FAR* wndClass);
WIN16_API BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
WIN16_API BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS FAR* wndClass);
WIN16_API WORD GetClassWord(HWND window, int index);
WIN16_API WORD SetClassWord(HWND window, int index, WORD value);
WIN16_API LONG GetClassLong(HWND window, int index);
WIN16_API LONG SetClassLong(HWND window, int index, LONG value);
WIN16_API int GetClassName(HWND window, LPSTR buffer, int size);

// Windows.
WIN16_API HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                            void FAR* param);
WIN16_API HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                              int x, int y, int width, int height, HWND parent, HMENU menu,
                              HINSTANCE instance, void FAR* param);
WIN16_API BOOL DestroyWindow(HWND window);
WIN16_API BOOL IsWindow(HWND window);
WIN16_API BOOL ShowWindow(HWND window, int command);  // was it visible
WIN16_API BOOL IsWindowVisible(HWND window);
WIN16_API BOOL IsIconic(HWND window);
WIN16_API BOOL IsZoomed(HWND window);
WIN16_API BOOL EnableWindow(HWND window, BOOL enable);  // was it disabled
WIN16_API BOOL IsWindowEnabled(HWND window);
WIN16_API void MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
WIN16_API BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                            UINT flags);
WIN16_API void BringWindowToTop(HWND window);
WIN16_API void GetWindowRect(HWND window, LPRECT rect);  // screen coordinates
WIN16_API void GetClientRect(HWND window, LPRECT rect);  // (0, 0) to the client size
WIN16_API void ClientToScreen(HWND window, LPPOINT point);
WIN16_API void ScreenToClient(HWND window, LPPOINT point);
WIN16_API void MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// Whether the point lies in the rectangle (right and bottom lie outside it).
WIN16_API BOOL PtInRect(const RECT FAR* rect, POINT point);
// The common part of two rectangles; FALSE, with an empty (0, 0, 0, 0)
// result, when they do not overlap.
WIN16_API BOOL IntersectRect(LPRECT result, const RECT FAR* a, const RECT FAR* b);
WIN16_API void OffsetRect(LPRECT rect, int dx, int dy);
WIN16_API void InflateRect(LPRECT rect, int dx, int dy);
// Whether the rectangle holds no point: its right is not beyond its left, or
// its bottom not below its top.
WIN16_API BOOL IsRectEmpty(const RECT FAR* rect);
WIN16_API HWND WindowFromPoint(POINT point);
WIN16_API HWND ChildWindowFromPoint(HWND parent, POINT point);
WIN16_API void SetWindowText(HWND window, LPCSTR text);
WIN16_API int GetWindowText(HWND window, LPSTR buffer, int size);
WIN16_API int GetWindowTextLength(HWND window);
WIN16_API WORD GetWindowWord(HWND window, int index);
WIN16_API WORD SetWindowWord(HWND window, int index, WORD value);
WIN16_API LONG GetWindowLong(HWND window, int index);
WIN16_API LONG SetWindowLong(HWND window, int index, LONG value);
// GWL_WNDPROC as a pointer: LONG is 32 bits and cannot carry one here.
WIN16_API WNDPROC GetWindowProc(HWND window);
WIN16_API WNDPROC SetWindowProc(HWND window, WNDPROC proc);  // the previous one
WIN16_API HWND GetParent(HWND window);
WIN16_API HWND SetParent(HWND child, HWND newParent);
WIN16_API HWND GetWindow(HWND window, UINT relation);
WIN16_API HWND GetTopWindow(HWND window);
WIN16_API HWND GetNextWindow(HWND window, UINT relation);
WIN16_API BOOL IsChild(HWND parent, HWND window);
WIN16_API HWND GetDesktopWindow();
WIN16_API HWND FindWindow(LPCSTR className, LPCSTR windowName);
WIN16_API BOOL EnumWindows(WNDENUMPROC proc, LPARAM param);
WIN16_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
WIN16_API int GetDlgCtrlID(HWND window);
WIN16_API HWND GetDlgItem(HWND dialog, int id);

// Focus and activation.
WIN16_API HWND SetFocus(HWND window);  // the previous focus
WIN16_API HWND GetFocus();
WIN16_API HWND SetActiveWindow(HWND window);
WIN16_API HWND GetActiveWindow();

// The queue.
WIN16_API BOOL GetMessage(LPMSG msg, HWND window, UINT first, UINT last);
WIN16_API BOOL PeekMessage(LPMSG msg, HWND window, UINT first, UINT last, UINT remove);
WIN16_API BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WIN16_API BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam);
WIN16_API void PostQuitMessage(int exitCode);
WIN16_API LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WIN16_API LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam);
WIN16_API LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WIN16_API void WaitMessage();
WIN16_API BOOL TranslateMessage(const MSG FAR* msg);
WIN16_API LONG DispatchMessage(const MSG FAR* msg);
WIN16_API BOOL InSendMessage();
WIN16_API HTASK GetWindowTask(HWND window);
WIN16_API DWORD GetMessagePos();
WIN16_API LONG GetMessageTime();
WIN16_API DWORD GetQueueStatus(UINT flags);
WIN16_API UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC proc);
WIN16_API BOOL KillTimer(HWND window, UINT id);

// Painting.
WIN16_API void InvalidateRect(HWND window, const RECT FAR* rect, BOOL erase);
WIN16_API void InvalidateRgn(HWND window, HRGN region, BOOL erase);
WIN16_API void ValidateRect(HWND window, const RECT FAR* rect);
WIN16_API void ValidateRgn(HWND window, HRGN region);
WIN16_API BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
WIN16_API int GetUpdateRgn(HWND window, HRGN region, BOOL erase);
WIN16_API void UpdateWindow(HWND window);
WIN16_API HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
WIN16_API void EndPaint(HWND window, const PAINTSTRUCT FAR* paint);
WIN16_API void ScrollWindow(HWND window, int dx, int dy, const RECT FAR* scroll,
                            const RECT FAR* clip);

// Mouse capture and the cursor position.
WIN16_API HWND SetCapture(HWND window);  // the previous capture
WIN16_API void ReleaseCapture();
WIN16_API HWND GetCapture();
WIN16_API void ClipCursor(const RECT FAR* rect);  // null frees the cursor
WIN16_API void GetClipCursor(LPRECT rect);
WIN16_API void GetCursorPos(LPPOINT point);
WIN16_API void SetCursorPos(int x, int y);
WIN16_API int GetKeyState(int virtualKey);  // high bit: down; low bit: toggled
WIN16_API int GetAsyncKeyState(int virtualKey);

// Atoms: strings with reference counts; "#123" is the integer atom 123.
#define MAKEINTATOM(i) (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
WIN16_API ATOM GlobalAddAtom(LPCSTR name);
WIN16_API ATOM GlobalFindAtom(LPCSTR name);
WIN16_API ATOM GlobalDeleteAtom(ATOM atom);  // 0 when it was deleted
WIN16_API UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);
WIN16_API ATOM AddAtom(LPCSTR name);
WIN16_API ATOM FindAtom(LPCSTR name);
WIN16_API ATOM DeleteAtom(ATOM atom);
WIN16_API UINT GetAtomName(ATOM atom, LPSTR buffer, int size);

// The clipboard.
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_SYLK = 4;
constexpr UINT CF_DIF = 5;
constexpr UINT CF_TIFF = 6;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;
WIN16_API BOOL OpenClipboard(HWND window);
WIN16_API BOOL CloseClipboard();
WIN16_API BOOL EmptyClipboard();
WIN16_API HANDLE SetClipboardData(UINT format, HANDLE data);
WIN16_API HANDLE GetClipboardData(UINT format);
WIN16_API BOOL IsClipboardFormatAvailable(UINT format);
WIN16_API HWND GetClipboardOwner();
WIN16_API HWND GetOpenClipboardWindow();
WIN16_API UINT EnumClipboardFormats(UINT format);
WIN16_API int CountClipboardFormats();
