// The message box as a modal dialog the layer draws: an icon, the text
// broken into lines, and a row of buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "orvanta/scoped.h"
#include "user/message_box.h"
#include "user/window_position.h"
#include "win16/win16.h"

namespace orvanta::detail {
namespace {

constexpr int kIconSize = 32;

struct BoxButton {
  int id;
  const char* label;
  RECT place{};  // in the box's client area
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

// The system icon a style names; nullptr for none.
LPCSTR IconOf(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

struct BoxLayout {
  const char* text;
  const char* caption;
  UINT style;
  std::vector<BoxButton> buttons;
  HICON icon = 0;
  POINT iconAt{};
  RECT textRect{};
  UINT textFormat = 0;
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

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// What the box's parts measure in the System font: the text broken into
// lines as DrawText breaks them within five eighths of the screen, the
// widest button label and the caption.
struct BoxMeasures {
  int charWidth;
  int lineHeight;
  SIZE text;
  int labelWidth;
  int captionWidth;
};

BoxMeasures Measure(HWND box, const BoxLayout& layout) {
  const WindowDc dc(box);
  const SelectedObject font(dc.Get(), GetStockObject(SYSTEM_FONT));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc.Get(), &metrics);
  BoxMeasures measures{};
  measures.charWidth = std::max<int>(metrics.tmAveCharWidth, 1);
  measures.lineHeight = std::max<int>(metrics.tmHeight, 1);
  RECT text{0, 0, GetSystemMetrics(SM_CXSCREEN) * 5 / 8, 0};
  DrawText(dc.Get(), layout.text, -1, &text, DT_CALCRECT | layout.textFormat);
  measures.text = SIZE{Width(text), std::max(Height(text), measures.lineHeight)};
  auto extent = [&dc](const char* label) {
    SIZE size{};
    GetTextExtentPoint(dc.Get(), label, static_cast<int>(std::string(label).size()), &size);
    return static_cast<int>(size.cx);
  };
  for (const BoxButton& button : layout.buttons)
    measures.labelWidth = std::max(measures.labelWidth, extent(button.label));
  measures.captionWidth = extent(layout.caption);
  return measures;
}

// The client area of the box laid out: the icon in the top left corner,
// the text beside it (centred on the icon when shorter, centred in the box
// when there is no icon), and the buttons, all of one size, in a row
// centred below. Every part keeps two character widths from the edges and
// from the others; the box is at least as wide as its caption needs.
SIZE Arrange(BoxLayout& layout, const BoxMeasures& m) {
  const int margin = 2 * m.charWidth;
  const int buttonWidth = std::max(10 * m.charWidth, m.labelWidth + 2 * m.charWidth);
  const int buttonHeight = m.lineHeight * 7 / 4;
  const int gap = 2 * m.charWidth;
  const int count = static_cast<int>(layout.buttons.size());
  const int rowWidth = count * buttonWidth + (count - 1) * gap;
  const bool hasIcon = layout.icon != 0;

  const int textLeft = margin + (hasIcon ? kIconSize + margin : 0);
  const int bodyHeight = std::max(m.text.cy, hasIcon ? kIconSize : 0);
  const int captionRoom = m.captionWidth + GetSystemMetrics(SM_CXSIZE) + 2 * margin;
  const int width = std::max({textLeft + m.text.cx + margin, rowWidth + 2 * margin, captionRoom});
  const int buttonTop = margin + bodyHeight + margin;
  const int height = buttonTop + buttonHeight + margin * 3 / 4;

  layout.iconAt = POINT{margin, margin + (bodyHeight - kIconSize) / 2};
  const int textTop = margin + (bodyHeight - m.text.cy) / 2;
  const int textRight = hasIcon ? textLeft + m.text.cx : width - margin;
  layout.textRect = RECT{textLeft, textTop, textRight, textTop + m.text.cy};
  if (!hasIcon) layout.textFormat |= DT_CENTER;

  int x = (width - rowWidth) / 2;
  for (BoxButton& button : layout.buttons) {
    button.place = RECT{x, buttonTop, x + buttonWidth, buttonTop + buttonHeight};
    x += buttonWidth + gap;
  }
  return SIZE{width, height};
}

void Lay(HWND box, BoxLayout& layout) {
  const SIZE client = Arrange(layout, Measure(box, layout));
  const int count = static_cast<int>(layout.buttons.size());
  const int defaultIndex = std::min(count - 1, static_cast<int>((layout.style >> 8) & 0x3));
  for (int i = 0; i < count; ++i) {
    const BoxButton& button = layout.buttons[static_cast<size_t>(i)];
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                        (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND control = CreateWindow("BUTTON", button.label, style, button.place.left, button.place.top,
                                Width(button.place), Height(button.place), box,
                                static_cast<HMENU>(button.id), 0, nullptr);
    if (control == 0) {
      EndDialog(box, -1);
      return;
    }
  }
  const int defaultId = layout.buttons[static_cast<size_t>(defaultIndex)].id;
  SendMessage(box, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
  SetFocus(GetDlgItem(box, defaultId));

  // The frame and caption around the client area, measured on a rectangle
  // large enough to hold them; the box centred on the screen, its caption
  // never off it.
  const RECT probe{0, 0, 0x4000, 0x4000};
  const RECT inside = CalcClientRect(box, probe);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int width = std::min(client.cx + Width(probe) - Width(inside), screenWidth);
  const int height = client.cy + Height(probe) - Height(inside);
  MoveWindow(box, std::max(0, (screenWidth - width) / 2), std::max(0, (screenHeight - height) / 2),
             width, height, FALSE);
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
      if (layout->icon != 0) DrawIcon(dc, layout->iconAt.x, layout->iconAt.y, layout->icon);
      const SelectedObject font(dc, GetStockObject(SYSTEM_FONT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      RECT text = layout->textRect;
      DrawText(dc, layout->text, -1, &text, layout->textFormat);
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
  BoxLayout layout{text, caption, style, ButtonsOf(style)};
  // The text as it is: "&" is no access key, tabs go to the next stop.
  layout.textFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
  if (LPCSTR icon = IconOf(style)) layout.icon = LoadIcon(0, icon);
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
