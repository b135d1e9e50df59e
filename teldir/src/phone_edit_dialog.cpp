// The PHONEEDIT dialog: adding, changing and removing entries of the phone
// book in use. Every change goes to the file at once and the list is read
// back from it.
#include <cstring>

#include "configuration.h"
#include "dialog_ids.h"
#include "dialogs.h"
#include "library_state.h"
#include "list_lines.h"
#include "phone_book_file.h"
#include "phone_number_rules.h"
#include "teldir/teldir.h"

namespace teldir {
namespace {

constexpr char kBookIsEmpty[] = "Phone Book is Empty";

// The dialog's own messages; the focus then goes to the field concerned.
void Complain(HWND dialog, LPCSTR text, int field) {
  MessageBox(dialog, text, kCaptionPhoneBook, MB_OK | MB_ICONHAND);
  SetFocus(GetDlgItem(dialog, field));
}

void SelectAllText(HWND dialog, int field) {
  SendDlgItemMessage(dialog, field, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}

// The selected entry's full name and number go into the fields.
void ListCommand(HWND dialog) {
  LibraryState& state = State();
  const LRESULT selected = SendDlgItemMessage(dialog, IDC_BOOK_LIST, LB_GETCURSEL, 0, 0);
  if (selected < 0) {
    state.rememberedSelection = -1;
    return;
  }
  state.rememberedSelection = static_cast<int16_t>(selected);
  char line[kEntryListTextBytes];
  if (!GetListLine(dialog, IDC_BOOK_LIST, static_cast<int>(selected), line, sizeof line)) return;
  char* tab = std::strchr(line, '\t');
  if (tab != nullptr) {
    if (tab[1] == '\0') return;
    *tab = '\0';
  }
  TrimSpaces(line);
  char fullName[kNameChars + 1] = {};
  char number[kFoundNumberChars + 1] = {};
  if (FindEntry(line, fullName, number) != FindResult::Found) return;
  SetDlgItemText(dialog, IDC_ENTRY_NAME, fullName);
  lstrcpyn(state.shownEntryName, fullName, sizeof state.shownEntryName);
  SetDlgItemText(dialog, IDC_ENTRY_NUMBER, number);
}

// The list read again from the file, with the entry of `name` selected.
// False when the book cannot be loaded.
bool ReloadSelecting(HWND dialog, LPCSTR name) {
  SendDlgItemMessage(dialog, IDC_BOOK_LIST, LB_RESETCONTENT, 0, 0);
  if (LoadBookIntoList(dialog, IDC_BOOK_LIST, nullptr) != 0) {
    SetDlgItemText(dialog, IDC_BOOK_STATUS, kBookIsEmpty);
    return false;
  }
  SendDlgItemMessage(dialog, IDC_BOOK_LIST, LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(name));
  ListCommand(dialog);
  return true;
}

struct EntryFields {
  char name[kNameChars + 1] = {};
  char number[kDestinationNumberChars + 1] = {};
};

// Reads and checks both fields; false after a message.
bool ReadFields(HWND dialog, LPCSTR emptyNameMessage, EntryFields& fields) {
  GetDlgItemText(dialog, IDC_ENTRY_NAME, fields.name, sizeof fields.name);
  if (fields.name[0] == '\0') {
    Complain(dialog, emptyNameMessage, IDC_ENTRY_NAME);
    return false;
  }
  GetDlgItemText(dialog, IDC_ENTRY_NUMBER, fields.number, sizeof fields.number);
  if (fields.number[0] == '\0') {
    Complain(dialog, "Please enter a fax number", IDC_ENTRY_NUMBER);
    return false;
  }
  if (!CheckEntryNumber(dialog, fields.number)) {
    SetFocus(GetDlgItem(dialog, IDC_ENTRY_NUMBER));
    SelectAllText(dialog, IDC_ENTRY_NUMBER);
    return false;
  }
  return true;
}

void AddEntryCommand(HWND dialog) {
  EntryFields fields;
  if (!ReadFields(dialog, "Please enter a name to add", fields)) return;
  if (AddEntry(dialog, fields.name, fields.number) == BookChange::Failed) return;
  if (ReloadSelecting(dialog, fields.name)) SetFocus(GetDlgItem(dialog, IDC_ENTRY_NAME));
}

void ModifyEntryCommand(HWND dialog) {
  EntryFields fields;
  if (!ReadFields(dialog, "Please enter a name", fields)) return;
  char oldName[kNameChars + 1];
  lstrcpyn(oldName, State().shownEntryName, sizeof oldName);
  if (!ReplaceEntry(dialog, oldName, fields.name, fields.number)) return;
  ReloadSelecting(dialog, fields.name);
}

// The list is not read again: the selected item goes, whichever entry the
// typed name deleted.
void DeleteEntryCommand(HWND dialog) {
  char name[kNameChars + 1] = {};
  GetDlgItemText(dialog, IDC_ENTRY_NAME, name, sizeof name);
  if (name[0] == '\0') {
    Complain(dialog, "Please select the name to delete", IDC_ENTRY_NAME);
    return;
  }
  if (DeleteEntry(dialog, name) == BookChange::Failed) return;
  const LRESULT selected = SendDlgItemMessage(dialog, IDC_BOOK_LIST, LB_GETCURSEL, 0, 0);
  SendDlgItemMessage(dialog, IDC_BOOK_LIST, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
  SendDlgItemMessage(dialog, IDC_BOOK_LIST, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  ListCommand(dialog);
}

// The dialog opens where the destination dialog stands, kept on the desktop.
void PlaceOverMailer(HWND dialog) {
  const RECT& mailer = State().mailerWindowRect;
  SetWindowPos(dialog, 0, mailer.left, mailer.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT placed{};
  GetWindowRect(dialog, &placed);
  RECT desktop{};
  GetClientRect(GetDesktopWindow(), &desktop);
  if (placed.bottom > desktop.bottom)
    SetWindowPos(dialog, 0, placed.left, placed.top - (placed.bottom - desktop.bottom), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
}

BOOL Open(HWND dialog, LPARAM params) {
  LibraryState& state = State();
  if (params != 0) state.transmissionParams = reinterpret_cast<LPSTR>(params);
  if (EnsurePhoneBook(dialog) != BookCheck::Ready) {
    EndDialog(dialog, 0);
    return FALSE;
  }
  if (LoadBookIntoList(dialog, IDC_BOOK_LIST, nullptr) != 0) {
    SetDlgItemText(dialog, IDC_BOOK_STATUS, kBookIsEmpty);
  } else if (state.rememberedSelection != -1) {
    SendDlgItemMessage(dialog, IDC_BOOK_LIST, LB_SETCURSEL,
                       static_cast<WPARAM>(state.rememberedSelection), 0);
    ListCommand(dialog);
  }
  PlaceOverMailer(dialog);
  return TRUE;
}

}  // namespace

BOOL EditDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return Open(dialog, lParam);
  if (message != WM_COMMAND) return FALSE;
  switch (wParam) {
    case IDOK: {
      // Enter acts on the focused control; the dialog stays.
      const HWND focus = GetFocus();
      const int id = focus != 0 ? GetDlgCtrlID(focus) : 0;
      if (id != 0 && id != IDOK) SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
      return TRUE;
    }
    case IDCANCEL:
    case IDC_FINISHED_EDITING: EndDialog(dialog, 0); return TRUE;
    case IDC_BOOK_LIST: ListCommand(dialog); return TRUE;
    case IDC_ENTRY_NAME:
      if (HIWORD(static_cast<DWORD>(lParam)) == EN_SETFOCUS) SelectAllText(dialog, IDC_ENTRY_NAME);
      return TRUE;
    case IDC_ENTRY_NUMBER: return TRUE;
    case IDC_ADD_ENTRY: AddEntryCommand(dialog); return TRUE;
    case IDC_MODIFY_ENTRY: ModifyEntryCommand(dialog); return TRUE;
    case IDC_DELETE_ENTRY: DeleteEntryCommand(dialog); return TRUE;
    default: return FALSE;
  }
}

}  // namespace teldir
