// Scrolling the view by the scroll bars and the keys, and keeping it valid
// when the window changes size.
#include "viewer/shell/image_scrolling.h"

#include <algorithm>
#include <cstdlib>

#include "viewer/shell/image_view.h"

namespace {

void ResizeOnce(FaxDocument& doc, ImageWindowState& state) {
  ++state.resizeCount;
  state.snapshotUsable = false;
  if (!ReadPageRect(doc)) return;
  RECT client;
  GetClientRect(doc.imageWindow, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  if (doc.viewMode == WholePage) {
    ComputeMapping(doc);
    return;
  }
  const RECT inPage = ClientInPageUnits(doc);
  doc.viewRect.right = doc.viewRect.left + std::abs(inPage.right - inPage.left);
  doc.viewRect.bottom = doc.viewRect.top + std::abs(inPage.bottom - inPage.top);
  if (ClampViewRect(doc)) {
    if (doc.viewMode == FitWidth)
      RecomputeView(doc);
    else
      InvalidateRect(doc.imageWindow, nullptr, FALSE);
  }
  UpdateScrollBars(doc);
}

}  // namespace

void ScrollImage(FaxDocument& doc, ImageWindowState& state, bool vertical, UINT code,
                 int thumbPosition) {
  if (doc.viewMode == WholePage || !ReadPageRect(doc)) return;
  state.snapshotUsable = false;
  const RECT client = ClientInPageUnits(doc);
  const int a =
      vertical ? std::abs(client.bottom - client.top) : std::abs(client.right - client.left);
  const int lineStep = vertical ? a / 16 + 1 : a / 10 + 1;
  const int pageStep = vertical ? a / 8 + 1 : a / 5 + 1;
  const RECT& v = doc.viewRect;
  const int low = vertical ? v.top : v.left;
  const int high = vertical ? v.bottom : v.right;
  const int extent = vertical ? doc.pageRect.bottom : doc.pageRect.right;
  int d = 0;
  switch (code) {
    case SB_LINEUP: d = -std::min(lineStep, low); break;
    case SB_LINEDOWN: d = std::min(lineStep, extent - high); break;
    case SB_PAGEUP: d = -std::min(pageStep, low); break;
    case SB_PAGEDOWN: d = std::min(pageStep, extent - high); break;
    case SB_THUMBPOSITION: d = thumbPosition - low; break;
    case SB_TOP: d = -low; break;
    case SB_BOTTOM: d = extent - high; break;
    default: break;  // SB_THUMBTRACK and the rest: the picture waits for the release
  }
  const bool moved = vertical ? ScrollViewBy(doc, 0, d) : ScrollViewBy(doc, d, 0);
  if (moved) UpdateWindow(doc.imageWindow);
  state.snapshotUsable = true;
}

void ResizeImage(FaxDocument& doc, ImageWindowState& state) {
  if (state.resizeDepth > 0) {
    state.resizedAgain = true;
    return;
  }
  ++state.resizeDepth;
  // Bars appear and vanish at most once each way; a few rounds settle it.
  for (int round = 0; round < 4; ++round) {
    state.resizedAgain = false;
    ResizeOnce(doc, state);
    if (!state.resizedAgain) break;
  }
  --state.resizeDepth;
}
