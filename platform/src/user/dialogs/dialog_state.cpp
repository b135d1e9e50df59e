#include "user/dialogs/dialog_state.h"

#include <map>

#include "orvanta/scoped.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

std::map<HWND, DialogState>& States() {
  static std::map<HWND, DialogState> states;
  return states;
}

}  // namespace

DialogState* FindDialogState(HWND dialog) {
  auto found = States().find(dialog);
  return found != States().end() ? &found->second : nullptr;
}

DialogState& AddDialogState(HWND dialog) { return States()[dialog] = DialogState{}; }

void RemoveDialogState(HWND dialog) {
  auto found = States().find(dialog);
  if (found == States().end()) return;
  if (found->second.ownsFont && found->second.font != 0) DeleteObject(found->second.font);
  States().erase(found);
}

void FontBaseUnits(HFONT font, int& baseX, int& baseY) {
  // The width is the mean advance of the letters, rounded: a font's average
  // width is only that of one letter.
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const WindowDc screen(0);
  const SelectedObject selected(screen.Get(), font != 0 ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC metrics{};
  GetTextMetrics(screen.Get(), &metrics);
  SIZE letters{};
  const bool measured = GetTextExtentPoint(screen.Get(), kLetters, 52, &letters) != FALSE;
  baseX = measured && letters.cx > 0 ? (letters.cx / 26 + 1) / 2 : 0;
  if (baseX <= 0) baseX = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 8;
  baseY = metrics.tmHeight > 0 ? metrics.tmHeight : 16;
}

}  // namespace orvanta::detail
