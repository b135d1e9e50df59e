// Reading a line of a list box into a buffer of a given size.
#pragma once

#include "win16/win16.h"

namespace teldir {

// The text of item `index` of list box `listId`; false when there is no
// such item or its text does not fit `size` bytes with its NUL.
bool GetListLine(HWND dialog, int listId, int index, LPSTR out, int size);

}  // namespace teldir
