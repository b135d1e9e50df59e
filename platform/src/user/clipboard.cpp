// The clipboard: one set of formats for the session, each a handle the
// layer owns once it is set (a bitmap or palette is deleted, a memory
// block freed, when the clipboard is emptied).
#include "user/clipboard.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "display/presenter.h"
#include "handle_space.h"
#include "orvanta/scoped.h"
#include "orvanta/testing.h"
#include "user/send_message.h"
#include "user/window_tree.h"
#include "win16/gdi.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

struct Entry {
  UINT format;
  HANDLE data;  // 0: rendered on request by the owner
};

struct ClipboardState {
  bool open = false;
  HWND openedBy = 0;
  HWND owner = 0;
  bool changed = false;
  std::vector<Entry> entries;
  std::function<void()> changeHook;
};

ClipboardState& State() {
  static ClipboardState state;
  return state;
}

void FreeData(UINT format, HANDLE data) {
  if (data == 0) return;
  if (format == CF_BITMAP || format == CF_PALETTE) {
    DeleteObject(data);
  } else {
    GlobalFree(data);
  }
}

void FreeAll() {
  for (const Entry& e : State().entries) FreeData(e.format, e.data);
  State().entries.clear();
}

Entry* Find(UINT format) {
  auto& entries = State().entries;
  auto it = std::find_if(entries.begin(), entries.end(),
                         [format](const Entry& e) { return e.format == format; });
  return it == entries.end() ? nullptr : &*it;
}

}  // namespace

void ClipboardWindowDestroyed(HWND window) {
  ClipboardState& state = State();
  if (state.open && state.openedBy == window) CloseClipboard();
  if (state.owner == window) {
    // Formats the owner would have rendered on request are gone with it.
    auto& entries = state.entries;
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.data == 0; }),
        entries.end());
    state.owner = 0;
  }
}

void ResetClipboard() {
  FreeAll();
  auto hook = std::move(State().changeHook);
  State() = ClipboardState{};
  State().changeHook = std::move(hook);
}

void ReplaceClipboardWithText(const std::string& text) {
  ClipboardState& state = State();
  if (!state.open) return;
  const HGLOBAL block =
      GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
  if (block == 0) return;
  if (const GlobalLockGuard<char> p(block); p) {
    std::copy(text.begin(), text.end(), p.Get());
    p.Get()[text.size()] = '\0';
  }
  if (state.owner != 0 && FindWindowObject(state.owner) != nullptr)
    SendToWindow(state.owner, WM_DESTROYCLIPBOARD, 0, 0);
  FreeAll();
  state.owner = 0;
  state.entries.push_back(Entry{CF_TEXT, block});
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

namespace orvanta::testing {
void SetClipboardChangeHook(std::function<void()> hook) { State().changeHook = std::move(hook); }
}  // namespace orvanta::testing

BOOL OpenClipboard(HWND window) {
  ClipboardState& state = State();
  if (window != 0 && FindWindowObject(window) == nullptr) return FALSE;
  if (state.open) return FALSE;
  state.open = true;
  state.openedBy = window;
  state.changed = false;
  display::HostClipboardOpened();
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& state = State();
  if (!state.open) return FALSE;
  state.open = false;
  state.openedBy = 0;
  if (state.changed && state.changeHook) {
    const auto hook = state.changeHook;
    hook();
  }
  if (state.changed) display::HostClipboardChanged();
  state.changed = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& state = State();
  if (!state.open) return FALSE;
  if (state.owner != 0 && FindWindowObject(state.owner) != nullptr) {
    SendToWindow(state.owner, WM_DESTROYCLIPBOARD, 0, 0);
  }
  FreeAll();
  state.owner = state.openedBy;
  state.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  ClipboardState& state = State();
  if (!state.open || format == 0) return 0;
  // The data is the clipboard's now: it outlives the task that set it.
  if ((format == CF_BITMAP || format == CF_PALETTE) && data != 0) Handles().SetOwner(data, 0);
  if (Entry* existing = Find(format)) {
    if (existing->data != data) FreeData(format, existing->data);
    existing->data = data;
  } else {
    state.entries.push_back(Entry{format, data});
  }
  state.changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  ClipboardState& state = State();
  if (!state.open) return 0;
  Entry* entry = Find(format);
  if (entry == nullptr) return 0;
  if (entry->data == 0 && state.owner != 0) {
    SendToWindow(state.owner, WM_RENDERFORMAT, static_cast<WPARAM>(format), 0);
    entry = Find(format);
  }
  return entry != nullptr ? entry->data : 0;
}

BOOL IsClipboardFormatAvailable(UINT format) { return Find(format) != nullptr ? TRUE : FALSE; }

HWND GetClipboardOwner() {
  ClipboardState& state = State();
  return FindWindowObject(state.owner) != nullptr ? state.owner : 0;
}

HWND GetOpenClipboardWindow() { return State().open ? State().openedBy : 0; }

UINT EnumClipboardFormats(UINT format) {
  ClipboardState& state = State();
  if (!state.open) return 0;
  const auto& entries = state.entries;
  if (format == 0) return entries.empty() ? 0 : entries.front().format;
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i].format == format) return entries[i + 1].format;
  }
  return 0;
}

int CountClipboardFormats() { return static_cast<int>(State().entries.size()); }
