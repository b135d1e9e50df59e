#include "list_lines.h"

namespace teldir {

bool GetListLine(HWND dialog, int listId, int index, LPSTR out, int size) {
  // LB_GETTEXT copies the whole line, so its length is checked first.
  const LRESULT length =
      SendDlgItemMessage(dialog, listId, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0 || length >= size) return false;
  return SendDlgItemMessage(dialog, listId, LB_GETTEXT, static_cast<WPARAM>(index),
                            reinterpret_cast<LPARAM>(out)) >= 0;
}

}  // namespace teldir
