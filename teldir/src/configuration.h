// Which phone book is in use and where destination lists go, from the
// communication application's settings file.
#pragma once

#include "orvanta/scoped.h"
#include "win16/win16.h"

namespace teldir {

constexpr char kComAppIni[] = "COMAPP.INI";
constexpr char kDefaultPhoneBookPath[] = "C:\\TELDIR.PHB";
constexpr char kDefaultPhoneBookFileName[] = "TELDIR.PHB";

// pathOut holds at least kPhoneBookPathChars + 1 bytes and gets the path of
// an existing (possibly just created) book; false: failed after a message.
// Does not change CurrentPhoneBook.
bool ResolvePhoneBook(HWND owner, LPSTR pathOut);

enum class BookCheck {
  Ready,         // CurrentPhoneBook is set and its file exists
  CannotCreate,  // the file cannot be created
  NotAllowed,    // the settings or memory do not allow a book
};

// Makes sure there is a current book, from the settings when there is none
// yet. Failures after their messages.
BookCheck EnsurePhoneBook(HWND owner);

// Removes trailing spaces and ends the text with a backslash; the buffer
// must have room for one more character. nullptr when fewer than 2
// characters are left.
LPSTR NormaliseDirectory(LPSTR directory);

// pathOut holds at least kDestinationBytes (128) bytes. True: a new, empty
// DEFAULTDIR\DLSTnnnn.TPB was made (never through a link: a name taken by
// anything, a dangling link too, passes to the next number), its path is
// in pathOut and `list` holds it open for writing; false: failed after a
// message (a path that would not fit 128 bytes is refused too).
bool MakeDestinationListName(HWND owner, LPSTR pathOut, orvanta::DosFile& list);

}  // namespace teldir
