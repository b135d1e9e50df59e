// Which phone book is in use and where destination lists go, from the
// communication application's settings file.
#pragma once

#include "win16/win16.h"

namespace teldir {

constexpr char kComAppIni[] = "COMAPP.INI";
constexpr char kDefaultPhoneBookPath[] = "C:\\TELDIR.PHB";
constexpr char kDefaultPhoneBookFileName[] = "TELDIR.PHB";

// pathOut holds at least kPhoneBookPathChars + 1 bytes. 1: the path of an
// existing (possibly just created) book; 0: failed after a message. Does
// not change CurrentPhoneBook.
int ResolvePhoneBook(HWND owner, LPSTR pathOut);

// 0: CurrentPhoneBook is set and its file exists; 2: the file cannot be
// created; 3: the settings or memory do not allow a book. Messages shown.
int EnsurePhoneBook(HWND owner);

// Removes trailing spaces and ends the text with a backslash; the buffer
// must have room for one more character. nullptr when fewer than 2
// characters are left.
LPSTR NormaliseDirectory(LPSTR directory);

// pathOut holds at least kDestinationBytes (128) bytes. 1: an empty
// DEFAULTDIR\DLSTnnnn.TPB now exists and its path is in pathOut; 0: failed
// after a message (a path that would not fit 128 bytes is refused too).
int MakeDestinationListName(HWND owner, LPSTR pathOut);

}  // namespace teldir
