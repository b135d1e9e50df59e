#include "user/icons.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "handle_space.h"
#include "kernel/modules.h"
#include "orvanta/scoped.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace orvanta::detail {

std::optional<IconMasks> DecodeIconArt(const char* const* rows) {
  if (rows == nullptr) return std::nullopt;
  IconMasks masks;
  for (int y = 0; y < kIconSide; ++y) {
    const char* row = rows[y];
    if (row == nullptr || std::strlen(row) != static_cast<size_t>(kIconSide)) return std::nullopt;
    for (int x = 0; x < kIconSide; ++x) {
      bool keep = false;
      bool flip = false;
      switch (row[x]) {
        case '.': keep = true; break;
        case 'X': break;
        case 'O': flip = true; break;
        case '~': keep = flip = true; break;
        default: return std::nullopt;
      }
      const size_t at = static_cast<size_t>(y * kIconRowBytes + x / 8);
      const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
      if (keep) masks.andMask[at] |= bit;
      if (flip) masks.xorMask[at] |= bit;
    }
  }
  return masks;
}

namespace {

using Art = std::vector<std::string>;

// The system's icons, drawn in black and white: a window for the
// application, a disc with a bar for the hand, a disc with a mark for the
// question and the asterisk, a triangle with a mark for the exclamation.
Art StockArt(WORD id) {
  Art art(kIconSide, std::string(kIconSide, '.'));
  auto put = [&art](int x, int y, char c) {
    if (x >= 0 && y >= 0 && x < kIconSide && y < kIconSide)
      art[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
  };
  auto fill = [&put](int left, int top, int right, int bottom, char c) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) put(x, y, c);
  };
  auto disc = [&put]() {
    for (int y = 0; y < kIconSide; ++y)
      for (int x = 0; x < kIconSide; ++x) {
        const int dx = 2 * x - 31;
        const int dy = 2 * y - 31;
        const int d = dx * dx + dy * dy;
        if (d <= 26 * 26)
          put(x, y, 'O');
        else if (d <= 30 * 30)
          put(x, y, 'X');
      }
  };
  switch (id) {
    case 32512:  // application
      fill(1, 3, 31, 29, 'X');
      fill(2, 8, 30, 28, 'O');
      break;
    case 32513:  // hand
      disc();
      fill(7, 13, 25, 19, 'X');
      break;
    case 32514:  // question
      disc();
      fill(11, 7, 21, 10, 'X');
      fill(18, 10, 21, 15, 'X');
      fill(14, 15, 18, 19, 'X');
      fill(14, 21, 18, 25, 'X');
      break;
    case 32515:  // exclamation
      for (int y = 2; y < 30; ++y) {
        const int half = (y - 2) / 2 + 1;
        for (int x = 16 - half; x < 16 + half; ++x)
          put(x, y, (x == 16 - half || x == 15 + half || y == 29) ? 'X' : 'O');
      }
      fill(15, 11, 17, 22, 'X');
      fill(15, 24, 17, 27, 'X');
      break;
    case 32516:  // asterisk
      disc();
      fill(14, 7, 18, 11, 'X');
      fill(14, 13, 18, 25, 'X');
      break;
    default: return {};
  }
  return art;
}

struct IconState {
  std::map<HICON, IconMasks> masks;
  std::map<const void*, HICON> loaded;  // resource or stock picture → handle
  std::map<WORD, Art> stockArt;
};

IconState& Icons() {
  static IconState state;
  return state;
}

HICON IconOf(const void* key, const char* const* rows) {
  IconState& state = Icons();
  if (auto it = state.loaded.find(key); it != state.loaded.end()) {
    if (Handles().Is(it->second, HandleKind::Icon)) return it->second;
    state.masks.erase(it->second);
    state.loaded.erase(it);
  }
  auto masks = DecodeIconArt(rows);
  if (!masks) return 0;
  const HICON icon = Handles().Allocate(HandleKind::Icon);
  if (icon == 0) return 0;
  state.masks[icon] = *masks;
  state.loaded[key] = icon;
  return icon;
}

HICON StockIcon(WORD id) {
  IconState& state = Icons();
  auto it = state.stockArt.find(id);
  if (it == state.stockArt.end()) {
    Art art = StockArt(id);
    if (art.empty()) return 0;
    it = state.stockArt.emplace(id, std::move(art)).first;
  }
  std::vector<const char*> rows;
  for (const std::string& row : it->second) rows.push_back(row.c_str());
  return IconOf(&it->second, rows.data());
}

// Blits one mask onto the device with black for 0 bits and white for 1.
void BlitMask(HDC dc, HDC memory, int x, int y,
              const std::array<BYTE, kIconRowBytes * kIconSide>& bits, DWORD rop) {
  const GdiObject<HBITMAP> bitmap(CreateBitmap(kIconSide, kIconSide, 1, 1, bits.data()));
  if (!bitmap) return;
  const SelectedObject selected(memory, bitmap.Get());
  BitBlt(dc, x, y, kIconSide, kIconSide, memory, 0, 0, rop);
}

}  // namespace

const CursorResource* FindCursorResource(HINSTANCE instance, LPCSTR name) {
  const ModuleResources* resources = ResourcesOf(instance);
  if (resources == nullptr) return nullptr;
  return FindNamedEntry(resources->cursors, resources->cursorCount, name);
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) return 0;
  if (instance == 0) {
    if (!IS_INTRESOURCE(name)) return 0;
    return StockIcon(static_cast<WORD>(reinterpret_cast<uintptr_t>(name)));
  }
  const ModuleResources* resources = ResourcesOf(instance);
  if (resources == nullptr) return 0;
  const IconResource* entry = FindNamedEntry(resources->icons, resources->iconCount, name);
  if (entry == nullptr) return 0;
  return IconOf(entry, entry->rows);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  const auto it = Icons().masks.find(icon);
  if (it == Icons().masks.end() || !Handles().Is(icon, HandleKind::Icon)) return FALSE;
  const orvanta::OwnedDc memory(CreateCompatibleDC(dc));
  if (!memory) return FALSE;
  const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
  BlitMask(dc, memory.Get(), x, y, it->second.andMask, SRCAND);
  BlitMask(dc, memory.Get(), x, y, it->second.xorMask, SRCINVERT);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  return TRUE;
}
