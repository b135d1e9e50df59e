#include "destination_list.h"

#include <cstring>

#include "library_state.h"
#include "list_lines.h"
#include "phone_book_file.h"
#include "phone_number_rules.h"
#include "selection_index_array.h"

namespace teldir {
namespace {

constexpr char kCannotCreate[] =
    "Unable to create temporary Phone Book File.\nYou disk may be full.";

void ShowCannotCreate(HWND owner) {
  MessageBox(owner, kCannotCreate, kCaptionTelecomPhoneBook, MB_OK);
}

// Writes name TAB number CR LF; false when the disk took less.
bool WriteLine(HFILE file, LPCSTR name, LPCSTR number) {
  const char tab = '\t';
  const char lineEnd[2] = {'\r', '\n'};
  const UINT nameBytes = static_cast<UINT>(lstrlen(name));
  const UINT numberBytes = static_cast<UINT>(lstrlen(number));
  return _lwrite(file, name, nameBytes) == nameBytes && _lwrite(file, &tab, 1) == 1 &&
         _lwrite(file, number, numberBytes) == numberBytes && _lwrite(file, lineEnd, 2) == 2;
}

}  // namespace

bool WriteSelectedEntries(HWND dialog, int listId, orvanta::DosFile& file) {
  const LRESULT count = SendDlgItemMessage(dialog, listId, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) return false;
  if (!EnsureSelectionCapacity(static_cast<int>(count))) {
    MessageBox(dialog, "Memory allocation failure", kCaptionTelecomPhoneBookError, MB_OK);
    return false;
  }
  const SelectedIndices selected(dialog, listId);
  if (selected.Count() != count) {
    MessageBox(dialog, "Memory allocation failure", kCaptionTelecomPhoneBookError, MB_OK);
    return false;
  }
  // Every selected entry goes into the list, or no list goes out.
  bool written = true;
  for (int i = 0; i < selected.Count() && written; ++i) {
    char line[kEntryListTextBytes];
    char* tab = nullptr;
    if (GetListLine(dialog, listId, selected[i], line, sizeof line)) tab = std::strchr(line, '\t');
    if (tab == nullptr) {
      written = false;
      break;
    }
    *tab = '\0';
    char* number = tab + 1;
    TrimSpaces(line);
    TrimSpaces(number);
    // A number the destination rule refuses is not sent unchecked, nor
    // left out: the user is told, and the dialog stays.
    if (!CleanDestinationNumber(dialog, number)) return false;
    written = WriteLine(file.Get(), line, number);
  }
  if (file.Close() != 0) written = false;
  if (!written) {
    ShowCannotCreate(dialog);
    return false;
  }
  return true;
}

bool WriteSingleDestination(HWND owner, LPSTR name, LPSTR number, orvanta::DosFile& file) {
  TrimSpaces(name);
  TrimSpaces(number);
  if (!CleanDestinationNumber(owner, number)) return false;  // its message was shown
  const bool written = WriteLine(file.Get(), name, number) && file.Close() == 0;
  if (!written) {
    ShowCannotCreate(owner);
    return false;
  }
  return true;
}

}  // namespace teldir
