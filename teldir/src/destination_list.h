// DestinationList files: the destinations of one fax in the phone book
// line format, written for the caller to dial.
#pragma once

#include "orvanta/scoped.h"
#include "win16/win16.h"

namespace teldir {

// Writes into `list`, the DestinationList that MakeDestinationListName
// made, and closes it: the selected items of list box `listId`
// (SelectionIndexArray grows as needed), one line name TAB
// digits-and-commas CR LF each, in list order. False when nothing is
// selected, or failed after a message: the list never lacks a selected
// item. An item whose number the destination rule refuses fails it after
// that rule's message.
bool WriteSelectedEntries(HWND dialog, int listId, orvanta::DosFile& list);

// One line for a typed destination into `list`, which is then closed; name
// and number are trimmed and the number cleaned in place. False: failed
// after a message.
bool WriteSingleDestination(HWND owner, LPSTR name, LPSTR number, orvanta::DosFile& list);

}  // namespace teldir
