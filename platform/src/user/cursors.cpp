#include "user/cursors.h"

#include <algorithm>
#include <array>
#include <map>

#include "handle_space.h"
#include "user/icons.h"
#include "win16/user.h"

namespace orvanta::detail {
namespace {

constexpr std::array<WORD, 11> kSystemCursors{32512, 32513, 32514, 32515, 32516, 32640,
                                              32641, 32642, 32643, 32644, 32645};

struct CursorState {
  std::array<HCURSOR, kSystemCursors.size()> handles{};
  HCURSOR current = 0;
  std::map<const CursorResource*, HCURSOR> loaded;  // programs' cursors
  bool started = false;  // the arrow is shown until a program sets another
};

CursorState& Cursors() {
  static CursorState state;
  return state;
}

HCURSOR SystemCursor(WORD id) {
  const auto* it = std::find(kSystemCursors.begin(), kSystemCursors.end(), id);
  if (it == kSystemCursors.end()) return 0;
  HCURSOR& handle = Cursors().handles[static_cast<size_t>(it - kSystemCursors.begin())];
  if (handle == 0) handle = Handles().Allocate(HandleKind::Cursor);
  return handle;
}

CursorState& Started() {
  CursorState& state = Cursors();
  if (!state.started) {
    state.started = true;
    state.current = SystemCursor(32512);
  }
  return state;
}

}  // namespace

WORD SystemCursorOf(HCURSOR cursor) {
  if (cursor == 0) return 0;
  const CursorState& state = Cursors();
  for (size_t i = 0; i < state.handles.size(); ++i)
    if (state.handles[i] == cursor) return kSystemCursors[i];
  return 0;
}

const CursorResource* CursorResourceOf(HCURSOR cursor) {
  if (cursor == 0) return nullptr;
  for (const auto& [resource, handle] : Cursors().loaded)
    if (handle == cursor) return resource;
  return nullptr;
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance == 0) {
    if (!IS_INTRESOURCE(name)) return 0;
    return SystemCursor(static_cast<WORD>(reinterpret_cast<uintptr_t>(name)));
  }
  const CursorResource* entry = FindCursorResource(instance, name);
  if (entry == nullptr || !DecodeIconArt(entry->rows)) return 0;
  if (entry->hotspotX < 0 || entry->hotspotY < 0 || entry->hotspotX >= kIconSide ||
      entry->hotspotY >= kIconSide)
    return 0;
  HCURSOR& handle = Cursors().loaded[entry];
  if (handle == 0 || !Handles().Is(handle, HandleKind::Cursor))
    handle = Handles().Allocate(HandleKind::Cursor);
  return handle;
}

HCURSOR SetCursor(HCURSOR cursor) {
  if (cursor != 0 && !Handles().Is(cursor, HandleKind::Cursor)) return 0;
  CursorState& state = Started();
  const HCURSOR previous = state.current;
  state.current = cursor;
  return previous;
}

HCURSOR GetCursor() { return Started().current; }
