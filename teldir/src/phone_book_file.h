// The phone book file, line by line: name TAB number CR LF (read with CR
// LF, a CR or a LF ending a line). Listing, lookup, appending, deleting,
// replacing.
#pragma once

#include "win16/win16.h"

namespace teldir {

// The bytes every reader looks at from the start of a line; a line holds at
// most kLineWindowBytes - 1 characters before its end.
constexpr int kLineWindowBytes = 329;
constexpr int kListColumnPixels = 170;    // where the number column of a list starts
constexpr int kEntryListTextBytes = 330;  // buffer size for MakeEntryListText

// CurrentPhoneBook: the path of the book in use, or nullptr for none.
LPCSTR CurrentPhoneBook();
// With a path: copies it into CurrentPhoneBook; with nullptr: none. False
// when the path is longer than kPhoneBookPathChars or no storage can be
// had (CurrentPhoneBook is then none).
bool SetCurrentPhoneBook(LPCSTR path);
// Makes CurrentPhoneBook an empty text in its storage (taken when not held
// yet) and returns that storage of kPhoneBookPathChars + 1 bytes; nullptr
// when no memory can be had.
LPSTR TakeCurrentPhoneBookStorage();

// Fills list box `listId` of `dialog` with the book's entries whose number
// passes the entry rule, as EntryListText. `path` nullptr: the current
// book, or the one the settings name. 0 loaded; 2 the settings' book
// cannot be opened; 3 any other failure (CurrentPhoneBook is then none and
// the list unchanged). A path longer than CurrentPhoneBook holds is refused
// with the message for a book that cannot be opened. A book with more than
// the list can hold is listed as far as it goes, and the user told so.
int LoadBookIntoList(HWND dialog, int listId, LPCSTR path);

// name TAB number becomes the list line: the name cut below 170 pixels,
// spaces up to 170 pixels, TAB, number. `text` has room for
// kEntryListTextBytes bytes.
void MakeEntryListText(LPSTR text);

enum class FindResult {
  Found,
  NotFound,
  NoBook,  // no CurrentPhoneBook, or it cannot be opened
};

// The entry of that name, or else the first that begins with it (as
// LookUpEntry). Trims `name` in place. fullNameOut (kNameChars + 1 bytes)
// and numberOut (kFoundNumberChars + 1 bytes) may be nullptr.
FindResult FindEntry(LPSTR name, LPSTR fullNameOut, LPSTR numberOut);

// What a change of the book came to. The editing dialog takes NoBook as
// done: there was nothing to change.
enum class BookChange {
  Done,
  Failed,  // refused or failed, after a message
  NoBook,  // no CurrentPhoneBook; nothing shown
};

// Appends name TAB number CR LF, on a line of its own. Refused when an
// entry begins with the name. Trims `name` in place.
BookChange AddEntry(HWND owner, LPSTR name, LPCSTR number);

// Removes the line FindEntry would find, keeping every other byte: the
// book is written anew beside itself and put in its place in one step, so
// that a failure leaves it as it was. Trims `name` in place.
BookChange DeleteEntry(HWND owner, LPSTR name);

// DeleteEntry of oldName, then AddEntry of the new entry; true when neither
// failed. The old entry stays deleted when the add fails.
bool ReplaceEntry(HWND owner, LPSTR oldName, LPSTR newName, LPCSTR newNumber);

// Overwrites target with source's bytes, keeping target's directory entry.
bool CopyFileOver(LPCSTR source, LPCSTR target);

// Removes leading and trailing spaces of a text of 1 to 150 characters.
void TrimSpaces(LPSTR text);

}  // namespace teldir
