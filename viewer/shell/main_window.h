// The main window (class ZELTA_T): the frame of the viewer that owns the one
// document, carries the menu and dispatches every command.
#pragma once

#include "viewer/decode/fax_document.h"

// Commands of the menu TDEMOMENU, the accelerators TDEMO and the bar.
constexpr WORD IDM_OPEN = 100;
constexpr WORD IDM_CLOSE = 105;
constexpr WORD IDM_SAVE = 110;  // Ctrl+S: does nothing
constexpr WORD IDM_SAVE_AS = 115;
constexpr WORD IDM_PRINT = 120;
constexpr WORD IDM_PRINTER_SETUP = 125;
constexpr WORD IDM_CONFIGURATION = 127;
constexpr WORD IDM_EXIT = 130;
constexpr WORD IDM_COPY = 200;
constexpr WORD IDM_SELECT_FOR_COPY = 205;
constexpr WORD IDM_ONE_BIT_PER_PIXEL = 300;
constexpr WORD IDM_WHOLE_PAGE = 305;
constexpr WORD IDM_FIT_WIDTH = 310;
constexpr WORD IDM_ZOOM_MODE = 315;
constexpr WORD IDM_INVERT = 320;
constexpr WORD IDM_ROTATE_90 = 400;
constexpr WORD IDM_ROTATE_180 = 405;
constexpr WORD IDM_ROTATE_270 = 410;
constexpr WORD IDM_NO_ROTATION = 415;
constexpr WORD IDM_ENHANCE_BLACK = 500;
constexpr WORD IDM_ENHANCE_WHITE = 505;
constexpr WORD IDM_NORMAL_ENHANCEMENT = 510;
constexpr WORD IDM_FIRST_PAGE = 600;
constexpr WORD IDM_LAST_PAGE = 605;
constexpr WORD IDM_NEXT_PAGE = 610;
constexpr WORD IDM_PREVIOUS_PAGE = 615;
constexpr WORD IDM_GOTO_PAGE = 620;
constexpr WORD IDM_ABOUT = 700;
constexpr WORD IDM_SCROLL_PAGE_UP = 800;
constexpr WORD IDM_SCROLL_TOP = 801;
constexpr WORD IDM_SCROLL_PAGE_DOWN = 802;
constexpr WORD IDM_SCROLL_BOTTOM = 803;
constexpr WORD IDM_SCROLL_PAGE_LEFT = 804;
constexpr WORD IDM_SCROLL_LEFT = 805;
constexpr WORD IDM_SCROLL_PAGE_RIGHT = 806;
constexpr WORD IDM_SCROLL_RIGHT = 807;
constexpr WORD IDM_REQUEST = 9999;  // lParam: a command-line text from another program

// Refreshes the title and the menus (sent by other programs).
constexpr UINT WM_REFRESH_TITLE_AND_MENUS = WM_USER + 3;

// Height of the button bar along the top of the client area.
constexpr int kButtonBarHeight = 30;

LRESULT CALLBACK MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The parts of the title, read from the string table once a run.
constexpr int kTitleStringSize = 20;
struct TitleStrings {
  bool loaded = false;
  char appName[kTitleStringSize] = {};
  char highResolution[kTitleStringSize] = {};
  char lowResolution[kTitleStringSize] = {};
  char inverted[kTitleStringSize] = {};
};

// Sets the main window's title from the document.
void UpdateTitle();
// Enables (true) or greys (false) the commands that need a document.
void EnableDocumentCommands(bool enable);
// Checks one of the view items 300, 305, 310, 315, which act as one group.
void CheckViewModeItem(WORD id);
// Checks one of the rotation items 415, 400, 405, 410.
void CheckRotationItem(WORD id);
bool MenuItemChecked(WORD id);

enum class ReleaseChoice { ForgetFile, KeepFile };
// Deletes the page's bitmaps, its bitmap information and its run store.
void ReleasePage(FaxDocument& doc, ReleaseChoice choice);

// The command of a menu item, an accelerator, the bar or another program.
void DispatchCommand(HWND window, WORD id, LPARAM lParam);
