#include "selection_index_array.h"

#include "library_state.h"

namespace teldir {
namespace {

// The list box writes its indices as the layer's int.
DWORD BytesFor(int count) { return static_cast<DWORD>(count) * sizeof(int); }

}  // namespace

bool MakeSelectionIndexArray() {
  LibraryState& state = State();
  if (state.selectionIndexArray != 0) GlobalFree(state.selectionIndexArray);
  state.selectionIndexArray = GlobalAlloc(GHND, BytesFor(kInitialSelectionCapacity));
  state.selectionCapacity = state.selectionIndexArray != 0 ? kInitialSelectionCapacity : 0;
  return state.selectionIndexArray != 0;
}

bool EnsureSelectionCapacity(int count) {
  LibraryState& state = State();
  if (count <= state.selectionCapacity) return true;
  // A list box holds at most 32767 items, so count + 2 fits the capacity.
  const int capacity = count + 2;
  const HGLOBAL grown = state.selectionIndexArray != 0
                            ? GlobalReAlloc(state.selectionIndexArray, BytesFor(capacity), GHND)
                            : GlobalAlloc(GHND, BytesFor(capacity));
  if (grown == 0) return false;
  state.selectionIndexArray = grown;
  state.selectionCapacity = static_cast<WORD>(capacity);
  return true;
}

SelectedIndices::SelectedIndices(HWND dialog, int listId) {
  const LibraryState& state = State();
  if (state.selectionIndexArray == 0) return;
  indices_ = static_cast<int*>(GlobalLock(state.selectionIndexArray));
  if (indices_ == nullptr) return;
  const LRESULT fetched = SendDlgItemMessage(
      dialog, listId, LB_GETSELITEMS, state.selectionCapacity, reinterpret_cast<LPARAM>(indices_));
  count_ = fetched > 0 ? static_cast<int>(fetched) : 0;
}

SelectedIndices::~SelectedIndices() {
  if (indices_ != nullptr) GlobalUnlock(State().selectionIndexArray);
}

}  // namespace teldir
