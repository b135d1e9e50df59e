// The image window (class IMAGE_ZT): shows the displayed page bitmap in the
// document's view mode, with scroll bars, and keeps a snapshot of the screen
// so that most repaints and every Invert avoid drawing the page again.
#pragma once

#include "viewer/decode/fax_document.h"

// The image window's own state.
struct ImageWindowState {
  HBITMAP snapshot = 0;           // what the window last showed, screen-compatible
  bool snapshotUsable = false;    // the next paint may copy the snapshot
  bool restoredFromIcon = false;  // set when the main window is minimised with a page
  bool invertPending = false;     // the next paint inverts the picture in place
  bool lastPaintCoveredView = false;
  // The view was to be recomputed while the window had no client area (a
  // minimised main window); it is done when the window has one again.
  bool viewDeferred = false;
  // Counts resizes, so that work begun before a scroll bar resized the
  // window can tell that it has been redone.
  unsigned resizeCount = 0;
  // Showing or hiding a scroll bar resizes the window from inside a resize;
  // that inner resize is done again once the outer one has finished.
  int resizeDepth = 0;
  bool resizedAgain = false;
};

LRESULT CALLBACK IMAGEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// How far the frame drawn around the whole page stands from it, in page
// pixels.
constexpr int kPageFrameMargin = 30;

// The geometry of the document's view in its image window. Where the image
// window's own state changes with it (the snapshot no longer usable, a
// view deferred) that state is the run's.

// Sets the view rectangle for the view mode, recomputes the mapping and the
// scroll bars, updates the title and repaints the whole window.
void RecomputeView(FaxDocument& doc);
// Sets the mapping fields for the view mode and the client size, then the
// scroll bars.
void ComputeMapping(FaxDocument& doc);
// Puts the mapping and the enhancement into a display context.
void ApplyMapping(const FaxDocument& doc, HDC dc);
void UpdateScrollBars(FaxDocument& doc);
// Keeps the view inside the page; whether it changed.
bool ClampViewRect(FaxDocument& doc);
// Moves the view by (dx, dy) page pixels, scrolling the window's pixels;
// whether a move was asked for.
bool ScrollViewBy(FaxDocument& doc, int dx, int dy);
// Copies the client area of `window` as the screen shows it into the
// snapshot.
void TakeSnapshot(ImageWindowState& state, HWND window);
// Deletes the snapshot (when the main window is destroyed).
void DeleteSnapshot(ImageWindowState& state);

// Whether the window has a client area to show a view in: not while it
// is empty or the main window is minimised.
bool HasClientArea(const FaxDocument& doc);
// Page size of the displayed bitmap into the document's page rectangle;
// false with no page displayed.
bool ReadPageRect(FaxDocument& doc);
// The image window's client rectangle in page units through the mapping.
RECT ClientInPageUnits(const FaxDocument& doc);
// Points between page units and the image window's pixels through the
// mapping; left as they are when the window gives no display context.
void PageToWindow(const FaxDocument& doc, POINT* points, int count);
void WindowToPage(const FaxDocument& doc, POINT* points, int count);
// A rectangle's two corners through a context's mapping, either way.
void RectToDevice(HDC dc, RECT& rect);
void RectToLogical(HDC dc, RECT& rect);
