#include "selection_index_array.h"

#include "library_state.h"

namespace teldir {
namespace {

// The list box writes its indices as the layer's int.
DWORD BytesFor(int count) { return static_cast<DWORD>(count) * sizeof(int); }

}  // namespace

bool MakeSelectionIndexArray() {
  LibraryState& state = State();
  state.selectionIndexArray.Reset();  // the old array goes before the new one is taken
  state.selectionIndexArray.Reset(GlobalAlloc(GHND, BytesFor(kInitialSelectionCapacity)));
  state.selectionCapacity = state.selectionIndexArray ? kInitialSelectionCapacity : 0;
  return state.selectionIndexArray.IsValid();
}

bool EnsureSelectionCapacity(int count) {
  LibraryState& state = State();
  if (count <= state.selectionCapacity) return true;
  // A list box holds at most 32767 items, so count + 2 fits the capacity.
  const int capacity = count + 2;
  const HGLOBAL grown = state.selectionIndexArray ? GlobalReAlloc(state.selectionIndexArray.Get(),
                                                                  BytesFor(capacity), GHND)
                                                  : GlobalAlloc(GHND, BytesFor(capacity));
  if (grown == 0) return false;
  state.selectionIndexArray.Release();  // it lives on as `grown`
  state.selectionIndexArray.Reset(grown);
  state.selectionCapacity = static_cast<WORD>(capacity);
  return true;
}

SelectedIndices::SelectedIndices(HWND dialog, int listId)
    : indices_(State().selectionIndexArray.Get()) {
  if (!indices_) return;
  const LRESULT fetched =
      SendDlgItemMessage(dialog, listId, LB_GETSELITEMS, State().selectionCapacity,
                         reinterpret_cast<LPARAM>(indices_.Get()));
  count_ = fetched > 0 ? static_cast<int>(fetched) : 0;
}

}  // namespace teldir
