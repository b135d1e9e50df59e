// GLYPHON: turns a fax page's header line into ready-to-send T.4 scan
// lines. The exports keep C linkage so that a caller finds them by name
// with dlsym, as it would by ordinal.
#pragma once

#include "win16/win16.h"

#if defined(__GNUC__)
#define GLYPHON_API extern "C" __attribute__((visibility("default")))
#else
#define GLYPHON_API extern "C"
#endif

// status: 1 = finished, 0 = aborted; buffer and length are 0 when aborted.
using GlyphonCallback = void(CALLBACK*)(WORD status, HGLOBAL licBuffer, WORD length);

// Messages of the hidden window and the completion message to the parent.
constexpr UINT GM_INITIALISE = WM_USER + 11;
constexpr UINT GM_RENDER = WM_USER + 12;
constexpr UINT GM_ENCODE_ROW = WM_USER + 13;
constexpr UINT GM_FINISH = WM_USER + 14;
constexpr UINT GM_ABORT = WM_USER + 15;
constexpr UINT GM_DONE = WM_USER + 16;  // to the parent; wParam 1 = ready, 0 = aborted

GLYPHON_API int WEP(int exitCode);
GLYPHON_API int GETLICINFO(WORD FAR* licBuffer, WORD FAR* length);
GLYPHON_API int FREELICBUFFER();
GLYPHON_API int REGISTERPARENTCALLBACKGLYPHON(GlyphonCallback callback);
GLYPHON_API int GLYPHONSITUATION();
GLYPHON_API int ABORTGLYPHON();
GLYPHON_API int REGISTERPARENTWINDOWGLYPHON(HWND parent);
GLYPHON_API int GLYPHON(WORD pageNumber, WORD pageCount, WORD fine, LPCSTR recipientNumber,
                        LPCSTR recipientName, GlyphonCallback callback);
GLYPHON_API LRESULT CONVERTPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
GLYPHON_API int FONTFUNC(const LOGFONT FAR* font, const TEXTMETRIC FAR* metrics, int fontType,
                         LPARAM data);
