// Choosing another phone book with the common Open dialog, creating it
// when the user names one that does not exist.
#pragma once

#include "win16/win16.h"

namespace teldir {

// Size of the path buffer ChoosePhoneBook fills.
constexpr int kChosenPathBytes = 256;

// pathOut holds kChosenPathBytes bytes. True: an existing or newly created
// book was chosen; false: cancelled, declined or failed after a message.
bool ChoosePhoneBook(HWND owner, LPSTR pathOut);

// Appends ".PHB" when the part after the last backslash has no full stop
// and the buffer of `size` bytes has room. Whether the path holds a
// backslash.
bool AddDefaultExtension(LPSTR path, int size);

}  // namespace teldir
