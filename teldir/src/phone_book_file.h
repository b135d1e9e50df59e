// The phone book file, line by line: name TAB number CR LF. Listing,
// lookup, appending, deleting through a scratch file, replacing.
#pragma once

#include "win16/win16.h"

namespace teldir {

// The bytes every reader looks at from the start of a line; a line holds at
// most kLineWindowBytes - 1 characters before its CR LF.
constexpr int kLineWindowBytes = 329;
constexpr int kListColumnPixels = 170;    // where the number column of a list starts
constexpr int kEntryListTextBytes = 330;  // buffer size for MakeEntryListText

// CurrentPhoneBook: the path of the book in use, or nullptr for none.
LPCSTR CurrentPhoneBook();
// With a path: copies it into CurrentPhoneBook; with nullptr: none. 1, or 0
// when the path is longer than kPhoneBookPathChars or no storage can be
// had (CurrentPhoneBook is then none).
int SetCurrentPhoneBook(LPCSTR path);
// Makes CurrentPhoneBook an empty text in its storage (taken when not held
// yet) and returns that storage of kPhoneBookPathChars + 1 bytes; nullptr
// when no memory can be had.
LPSTR TakeCurrentPhoneBookStorage();

// Fills list box `listId` of `dialog` with the book's entries whose number
// passes the entry rule, as EntryListText. `path` nullptr: the current
// book, or the one the settings name. 0 loaded; 2 the settings' book
// cannot be opened; 3 any other failure (CurrentPhoneBook is then none and
// the list unchanged). A path longer than CurrentPhoneBook holds is refused
// with the message for a book that cannot be opened.
int LoadBookIntoList(HWND dialog, int listId, LPCSTR path);

// name TAB number becomes the list line: the name cut below 170 pixels,
// spaces up to 170 pixels, TAB, number. `text` has room for
// kEntryListTextBytes bytes.
void MakeEntryListText(LPSTR text);

// Trims `name` in place. fullNameOut (kNameChars + 1 bytes) and numberOut
// (kFoundNumberChars + 1 bytes) may be nullptr. 0 found; 4 not found; 2 no
// CurrentPhoneBook or it cannot be opened.
int FindEntry(LPSTR name, LPSTR fullNameOut, LPSTR numberOut);

// Trims `name` in place. 1 added; 0 refused or failed after a message; 2 no
// CurrentPhoneBook, nothing shown.
int AddEntry(HWND owner, LPSTR name, LPCSTR number);

// Trims `name` in place. 1 deleted; 0 failed after a message; 2 no
// CurrentPhoneBook, nothing shown.
int DeleteEntry(HWND owner, LPSTR name);

// DeleteEntry of oldName, then AddEntry of the new entry; 1 when both gave
// non-zero results. The old entry stays deleted when the add fails.
int ReplaceEntry(HWND owner, LPSTR oldName, LPSTR newName, LPCSTR newNumber);

// Overwrites target with source's bytes, keeping target's directory entry.
// 1 done; 0 failed.
int CopyFileOver(LPCSTR source, LPCSTR target);

// Removes leading and trailing spaces of a text of 1 to 150 characters.
void TrimSpaces(LPSTR text);

}  // namespace teldir
