#include "user/icon_windows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "orvanta/scoped.h"
#include "user/paint.h"
#include "user/send_message.h"
#include "user/window_class.h"
#include "user/window_tree.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

// The icon sits in a cell with this much room around it.
constexpr int kCellMargin = 2;
// The title's box reaches this far past its text on each side.
constexpr int kTitlePadX = 2;
constexpr int kTitlePadY = 1;
// Lines of a title at most: what the icon spacing leaves below the cell.
constexpr int kTitleLines = 2;

int CellSide() { return GetSystemMetrics(SM_CXICON) + 2 * kCellMargin; }

// The icon titles' font: MS Sans Serif of 8 points, not bold.
HFONT NewTitleFont() {
  return CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                    "MS Sans Serif");
}

// The title broken into the lines the box holds: its text's rectangle
// from (0, 0), as wide as the icon spacing allows.
RECT TitleText(HDC dc, const std::string& title) {
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const int room = GetSystemMetrics(SM_CXICONSPACING) - 2 * kTitlePadX;
  RECT text{0, 0, room, 0};
  if (title.empty()) return text;
  DrawText(dc, title.c_str(), static_cast<int>(title.size()), &text,
           DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_CENTER);
  text.right = std::min<int>(text.right, room);
  text.bottom = std::min<int>(text.bottom, kTitleLines * metrics.tmHeight);
  return text;
}

// The title's box, in the coordinates of a window rectangle of this width.
RECT TitleBox(const std::string& title, int windowWidth) {
  const WindowDc screen(0);
  const GdiObject<HFONT> font(NewTitleFont());
  const SelectedObject selected(screen.Get(), font.Get());
  const RECT text = TitleText(screen.Get(), title);
  if (text.right <= 0 || text.bottom <= 0) return RECT{0, 0, 0, 0};
  const int width = text.right + 2 * kTitlePadX;
  const int height = text.bottom + 2 * kTitlePadY;
  const int left = (windowWidth - width) / 2;
  return RECT{left, CellSide(), left + width, CellSide() + height};
}

SIZE AreaOf(const Window& window) {
  const Window* parent = FindWindowObject(window.parent);
  if (parent == nullptr || IsDesktop(window.parent))
    return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return SIZE{parent->clientRect.right - parent->clientRect.left,
              parent->clientRect.bottom - parent->clientRect.top};
}

int Columns(const SIZE& area) {
  return std::max(1, static_cast<int>(area.cx) / GetSystemMetrics(SM_CXICONSPACING));
}

// The cell's place: columns from the left, rows from the bottom.
RECT PlaceInSlot(const Window& window, int slot) {
  const SIZE area = AreaOf(window);
  const int spacingX = GetSystemMetrics(SM_CXICONSPACING);
  const int spacingY = GetSystemMetrics(SM_CYICONSPACING);
  const int columns = Columns(area);
  const int column = slot % columns;
  const int row = slot / columns;
  const RECT title = TitleBox(window.text, 0);
  const int width = std::max<int>(CellSide(), title.right - title.left);
  const int height = CellSide() + (title.bottom - title.top);
  // The cell at the same place in every slot, the title centred under it.
  const int left = column * spacingX + (spacingX - CellSide()) / 2 - (width - CellSide()) / 2;
  const int top = static_cast<int>(area.cy) - (row + 1) * spacingY;
  return RECT{left, top, left + width, top + height};
}

// The slot a minimised window's rectangle is in.
int SlotOf(const Window& window) {
  const SIZE area = AreaOf(window);
  const int spacingX = GetSystemMetrics(SM_CXICONSPACING);
  const int spacingY = GetSystemMetrics(SM_CYICONSPACING);
  const RECT& r = window.windowRect;
  const int column = std::max(0, static_cast<int>((r.left + r.right) / 2) / spacingX);
  const int row = std::max(0, (static_cast<int>(area.cy) - r.top) / spacingY - 1);
  return row * Columns(area) + std::min(column, Columns(area) - 1);
}

}  // namespace

RECT MinimizedRect(const Window& window) {
  std::vector<int> taken;
  if (const Window* parent = FindWindowObject(window.parent)) {
    for (HWND handle : parent->children) {
      const Window* other = FindWindowObject(handle);
      if (other == nullptr || other == &window || !other->minimized ||
          (other->style & WS_VISIBLE) == 0)
        continue;
      taken.push_back(SlotOf(*other));
    }
  }
  int slot = 0;
  while (std::find(taken.begin(), taken.end(), slot) != taken.end()) ++slot;
  return PlaceInSlot(window, slot);
}

RECT RelaidMinimizedRect(const Window& window) { return PlaceInSlot(window, SlotOf(window)); }

RECT IconCellOf(const RECT& windowRect) {
  const int left = windowRect.left + (windowRect.right - windowRect.left - CellSide()) / 2;
  return RECT{left, windowRect.top, left + CellSide(), windowRect.top + CellSide()};
}

bool HiddenInIcon(const Window& window) {
  for (const Window* w = FindAnyWindowObject(window.parent); w != nullptr;
       w = FindAnyWindowObject(w->parent))
    if (w->minimized) return true;
  return false;
}

void PaintIconTitle(HDC dc, const Window& window, bool active) {
  const int width = window.windowRect.right - window.windowRect.left;
  const RECT whole{0, 0, width, window.windowRect.bottom - window.windowRect.top};
  // Around the cell and the box the desktop shows through.
  FillRect(dc, &whole, GetSysColorBrush(COLOR_BACKGROUND));
  const RECT box = TitleBox(window.text, width);
  if (box.right <= box.left) return;
  FillRect(dc, &box, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_BACKGROUND));
  const GdiObject<HFONT> font(NewTitleFont());
  const SelectedObject selected(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
  RECT text{box.left + kTitlePadX, box.top + kTitlePadY, box.right - kTitlePadX,
            box.bottom - kTitlePadY};
  DrawText(dc, window.text.c_str(), static_cast<int>(window.text.size()), &text,
           DT_WORDBREAK | DT_NOPREFIX | DT_CENTER);
}

void PaintIconCell(HWND handle, const Region& region) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  HICON icon = window->windowClass != nullptr ? window->windowClass->icon : 0;
  const WindowDc dc = WindowDc::Adopt(handle, NewWindowDC(handle, &region));
  if (!dc) return;
  SendToWindow(handle, WM_ICONERASEBKGND, dc.Get(), 0);
  if (icon == 0 || !DrawIcon(dc.Get(), kCellMargin, kCellMargin, icon))
    DrawIcon(dc.Get(), kCellMargin, kCellMargin, LoadIcon(0, IDI_APPLICATION));
}

}  // namespace orvanta::detail
