// The message box as a modal dialog the layer draws: an icon, the text
// broken into lines, and a row of buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "orvanta/scoped.h"
#include "user/message_box.h"
#include "win16/win16.h"

namespace orvanta::detail {
namespace {

constexpr int kIconSize = 32;

struct BoxButton {
  int id;
  const char* label;
};

std::vector<BoxButton> ButtonsOf(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

struct BoxLayout {
  const char* text;
  UINT style;
  std::vector<BoxButton> buttons;
  RECT textRect{};
  int iconOffset = 0;
  bool hasIcon = false;
};

BoxLayout*& CurrentLayout() {
  static BoxLayout* layout = nullptr;
  return layout;
}

// The boxes up now, innermost last.
std::vector<HWND>& OpenBoxes() {
  static std::vector<HWND> boxes;
  return boxes;
}

void DrawBoxIcon(HDC dc, UINT icon, int x, int y) {
  COLORREF fill = RGB(255, 255, 255);
  COLORREF ink = RGB(0, 0, 128);
  const char* mark = "i";
  switch (icon) {
    case MB_ICONHAND:
      fill = RGB(255, 0, 0);
      ink = RGB(255, 255, 255);
      mark = "X";
      break;
    case MB_ICONQUESTION: mark = "?"; break;
    case MB_ICONEXCLAMATION:
      fill = RGB(255, 255, 0);
      ink = RGB(0, 0, 0);
      mark = "!";
      break;
    default: break;
  }
  {
    const GdiObject<HBRUSH> brush(CreateSolidBrush(fill));
    const SelectedObject inside(dc, brush.Get());
    const SelectedObject outline(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, x, y, x + kIconSize, y + kIconSize);
  }
  RECT area{x, y, x + kIconSize, y + kIconSize};
  SetTextColor(dc, ink);
  DrawText(dc, mark, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// What the box's text and buttons measure in the System font.
struct BoxMeasures {
  int baseX;
  int lineHeight;
  RECT text;
  int buttonWidth;
};

BoxMeasures Measure(HWND box, const BoxLayout& layout) {
  const WindowDc dc(box);
  const SelectedObject font(dc.Get(), GetStockObject(SYSTEM_FONT));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc.Get(), &metrics);
  BoxMeasures measures{};
  measures.baseX = std::max<int>(metrics.tmAveCharWidth, 1);
  measures.lineHeight = std::max<int>(metrics.tmHeight, 1);
  measures.text =
      RECT{0, 0, static_cast<decltype(RECT{}.right)>(GetSystemMetrics(SM_CXSCREEN) * 5 / 8), 0};
  DrawText(dc.Get(), layout.text, -1, &measures.text,
           DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  measures.buttonWidth = measures.baseX * 10;
  for (const BoxButton& button : layout.buttons) {
    SIZE extent{};
    GetTextExtentPoint(dc.Get(), button.label, static_cast<int>(std::string(button.label).size()),
                       &extent);
    measures.buttonWidth =
        std::max(measures.buttonWidth, static_cast<int>(extent.cx) + 2 * measures.baseX);
  }
  return measures;
}

void Lay(HWND box, BoxLayout& layout) {
  const BoxMeasures measures = Measure(box, layout);
  const int baseX = measures.baseX;
  const int lineHeight = measures.lineHeight;
  const RECT text = measures.text;
  const int buttonWidth = measures.buttonWidth;

  const int margin = baseX * 2;
  layout.iconOffset = margin;
  const int buttonHeight = lineHeight * 14 / 8;
  const int gap = baseX * 2;
  const int textLeft = margin + (layout.hasIcon ? kIconSize + margin : 0);
  const int textHeight = std::max<int>(text.bottom - text.top, layout.hasIcon ? kIconSize : 0);
  const int count = static_cast<int>(layout.buttons.size());
  const int rowWidth = count * buttonWidth + (count - 1) * gap;
  const int clientWidth =
      std::max(textLeft + (text.right - text.left) + margin, rowWidth + 2 * margin);
  const int buttonTop = margin + textHeight + margin;
  const int clientHeight = buttonTop + buttonHeight + margin;
  layout.textRect =
      RECT{static_cast<decltype(RECT{}.left)>(textLeft), static_cast<decltype(RECT{}.top)>(margin),
           static_cast<decltype(RECT{}.right)>(textLeft + text.right - text.left),
           static_cast<decltype(RECT{}.bottom)>(margin + textHeight)};

  const int defaultIndex = std::min(count - 1, static_cast<int>((layout.style >> 8) & 0x3));
  int x = (clientWidth - rowWidth) / 2;
  for (int i = 0; i < count; ++i) {
    const BoxButton& button = layout.buttons[static_cast<size_t>(i)];
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                        (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND control = CreateWindow("BUTTON", button.label, style, x, buttonTop, buttonWidth,
                                buttonHeight, box, static_cast<HMENU>(button.id), 0, nullptr);
    if (control == 0) {
      EndDialog(box, -1);
      return;
    }
    x += buttonWidth + gap;
  }
  const int defaultId = layout.buttons[static_cast<size_t>(defaultIndex)].id;
  SendMessage(box, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
  SetFocus(GetDlgItem(box, defaultId));

  RECT window{};
  RECT client{};
  GetWindowRect(box, &window);
  GetClientRect(box, &client);
  const int width = clientWidth + (window.right - window.left) - client.right;
  const int height = clientHeight + (window.bottom - window.top) - client.bottom;
  MoveWindow(box, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
             (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, FALSE);
}

bool HasButton(const BoxLayout& layout, int id) {
  return std::any_of(layout.buttons.begin(), layout.buttons.end(),
                     [id](const BoxButton& b) { return b.id == id; });
}

BOOL CALLBACK MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  BoxLayout* layout = CurrentLayout();
  if (layout == nullptr) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      OpenBoxes().push_back(box);
      Lay(box, *layout);
      return FALSE;
    case WM_PAINT: {
      const PaintDc paint(box);
      const HDC dc = paint.Get();
      if (layout->hasIcon)
        DrawBoxIcon(dc, layout->style & MB_ICONMASK, layout->iconOffset, layout->iconOffset);
      const SelectedObject font(dc, GetStockObject(SYSTEM_FONT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      RECT text = layout->textRect;
      DrawText(dc, layout->text, -1, &text, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
      return TRUE;
    }
    case WM_COMMAND: {
      int id = static_cast<int>(wParam);
      // Escape (or closing) answers Cancel, or OK in a box with OK alone.
      if (id == IDCANCEL && !HasButton(*layout, IDCANCEL))
        id = (layout->style & MB_TYPEMASK) == MB_OK ? IDOK : 0;
      if (id != 0 && HasButton(*layout, id)) EndDialog(box, id);
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

int RunMessageBoxWindow(HWND owner, const char* text, const char* caption, UINT style) {
  BoxLayout layout{text, style, ButtonsOf(style)};
  const UINT icon = style & MB_ICONMASK;
  layout.hasIcon = icon == MB_ICONHAND || icon == MB_ICONQUESTION || icon == MB_ICONEXCLAMATION ||
                   icon == MB_ICONASTERISK;
  const DialogResource box{
      nullptr, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0, caption};
  BoxLayout* outer = CurrentLayout();
  CurrentLayout() = &layout;
  const size_t openBefore = OpenBoxes().size();
  const int answer = DialogBoxIndirectParam(0, &box, owner, MessageBoxProc, 0);
  OpenBoxes().resize(std::min(openBefore, OpenBoxes().size()));
  CurrentLayout() = outer;
  // A box cut off (no box could be made, the session ended) has no answer.
  return HasButton(layout, answer) ? answer : -1;
}

bool IsMessageBoxWindow(HWND window) {
  const std::vector<HWND>& boxes = OpenBoxes();
  return window != 0 && std::find(boxes.begin(), boxes.end(), window) != boxes.end();
}

}  // namespace orvanta::detail
