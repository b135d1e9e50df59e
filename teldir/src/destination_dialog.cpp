// The PHONEMAILER dialog and GETTRANSMISSIONPARAMS: the user types one fax
// number or picks entries of the phone book, and the destination goes into
// the caller's buffer.
#include <cstring>

#include "choose_phone_book.h"
#include "configuration.h"
#include "destination_list.h"
#include "dialog_ids.h"
#include "dialogs.h"
#include "library_state.h"
#include "list_lines.h"
#include "open_file.h"
#include "phone_book_file.h"
#include "phone_number_rules.h"
#include "selection_index_array.h"
#include "teldir/teldir.h"

namespace teldir {
namespace {

constexpr char kListSelected[] = "<List Selected>";
constexpr char kAllSelected[] = "<All Entries Selected>";
constexpr char kNoCurrentBook[] = " - No Current Phone Book - ";
constexpr char kNoBuffer[] =
    "Information buffer not passed to Phone Book.\nUnable to initialise correctly.";

// Commands the dialog posts to itself, handled once the control that
// notified has finished its own work. The high word -1 tells them from
// notifications.
constexpr WORD kMarkerHigh = 0xFFFF;
constexpr WORD kRefreshMarker = 0xFFFF;  // low word -1
constexpr WORD kWarnMarker = 0xFFFE;     // low word -2

LPARAM Marker(WORD kind) { return static_cast<LPARAM>(MAKELONG(kind, kMarkerHigh)); }

void PostMarker(HWND dialog, int command, WORD kind) {
  PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(command), Marker(kind));
}

// The dialog's own change of its combo boxes, for the scope.
class OwnComboChange {
 public:
  OwnComboChange() : was_(State().settingCombos) { State().settingCombos = true; }
  ~OwnComboChange() { State().settingCombos = was_; }
  OwnComboChange(const OwnComboChange&) = delete;
  OwnComboChange& operator=(const OwnComboChange&) = delete;

 private:
  bool was_;
};

void EmptyCombos(HWND dialog) {
  const OwnComboChange own;
  SendDlgItemMessage(dialog, IDC_NUMBERS, CB_RESETCONTENT, 0, 0);
  SendDlgItemMessage(dialog, IDC_NAMES, CB_RESETCONTENT, 0, 0);
}

void ShowInCombos(HWND dialog, LPCSTR text) {
  const OwnComboChange own;
  SetDlgItemText(dialog, IDC_NAMES, text);
  SetDlgItemText(dialog, IDC_NUMBERS, text);
}

// Puts a list line's name and number into the combo boxes; false when the
// line has no TAB.
bool SplitEntryIntoCombos(HWND dialog, LPSTR text) {
  char* tab = std::strchr(text, '\t');
  if (tab == nullptr) return false;
  *tab = '\0';
  char* number = tab + 1;
  TrimSpaces(text);
  TrimSpaces(number);
  const OwnComboChange own;
  SendDlgItemMessage(dialog, IDC_NAMES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendDlgItemMessage(dialog, IDC_NUMBERS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(number));
  return true;
}

void FaxItNow(HWND dialog);

// The list's selection decides the state and what the combo boxes show.
void ProcessSelection(HWND dialog, bool doubleClicked) {
  LibraryState& state = State();
  const LRESULT count = SendDlgItemMessage(dialog, IDC_BOOK_LIST, LB_GETSELCOUNT, 0, 0);
  if (count < 0) return;
  if (count == 0) {
    EmptyCombos(dialog);
    state.mailerState = MailerState::NoSelection;
    state.rememberedSelection = -1;
    return;
  }
  if (!EnsureSelectionCapacity(static_cast<int>(count))) {
    MessageBox(dialog, "Memory allocation failure", kCaptionFaxDriverPhoneBookError, MB_OK);
    return;
  }
  int onlyIndex = -1;
  int fetched = 0;
  {
    const SelectedIndices selected(dialog, IDC_BOOK_LIST);
    EmptyCombos(dialog);
    for (int i = 0; i < selected.Count(); ++i) {
      char line[kEntryListTextBytes];
      if (GetListLine(dialog, IDC_BOOK_LIST, selected[i], line, sizeof line))
        SplitEntryIntoCombos(dialog, line);
    }
    fetched = selected.Count();
    if (fetched == 1) onlyIndex = selected[0];
  }
  if (fetched == 1) {
    const OwnComboChange own;
    SendDlgItemMessage(dialog, IDC_NAMES, CB_SETCURSEL, 0, 0);
    SendDlgItemMessage(dialog, IDC_NUMBERS, CB_SETCURSEL, 0, 0);
    state.mailerState = MailerState::SingleEntry;
    state.rememberedSelection = static_cast<int16_t>(onlyIndex);
  } else {
    ShowInCombos(dialog, kListSelected);
    state.mailerState = MailerState::ListSelection;
    state.rememberedSelection = -1;
  }
  if (doubleClicked) FaxItNow(dialog);
}

void ListCommand(HWND dialog, WORD notification, LPARAM lParam) {
  const bool marked = HIWORD(static_cast<DWORD>(lParam)) == kMarkerHigh &&
                      LOWORD(static_cast<DWORD>(lParam)) == kRefreshMarker;
  if (marked || notification == LBN_DBLCLK) {
    ProcessSelection(dialog, !marked);
    return;
  }
  if (notification == LBN_SELCHANGE) PostMarker(dialog, IDC_BOOK_LIST, kRefreshMarker);
}

// While entries are selected the combo boxes show them; what the user
// types there is undone, with a warning.
void ComboCommand(HWND dialog, LPARAM lParam) {
  const WORD high = HIWORD(static_cast<DWORD>(lParam));
  const WORD low = LOWORD(static_cast<DWORD>(lParam));
  const bool marked = high == kMarkerHigh && (low == kRefreshMarker || low == kWarnMarker);
  if (!marked) {
    if (high == CBN_SELCHANGE)
      PostMarker(dialog, IDC_NAMES, kRefreshMarker);
    else if (high == CBN_EDITUPDATE && !State().settingCombos)
      PostMarker(dialog, IDC_NAMES, kWarnMarker);
    return;
  }
  const MailerState mailerState = State().mailerState;
  switch (mailerState) {
    case MailerState::NoSelection: return;
    case MailerState::SingleEntry: PostMarker(dialog, IDC_BOOK_LIST, kRefreshMarker); break;
    case MailerState::ListSelection: ShowInCombos(dialog, kListSelected); break;
    case MailerState::AllEntries: ShowInCombos(dialog, kAllSelected); break;
  }
  if (low == kWarnMarker) {
    MessageBeep(0);
    MessageBox(dialog,
               "Deselect Phone Book entries if you wish\nto enter a single destination by hand.",
               kCaptionTelecomPhoneBook, MB_OK | MB_ICONHAND);
  }
}

void SelectAll(HWND dialog) {
  LibraryState& state = State();
  if (state.mailerState == MailerState::AllEntries) return;
  const LRESULT count = SendDlgItemMessage(dialog, IDC_BOOK_LIST, LB_GETCOUNT, 0, 0);
  if (count <= 0) {
    MessageBeep(0);
    return;
  }
  state.mailerState = MailerState::AllEntries;
  // Every item, 0 to the last.
  SendDlgItemMessage(dialog, IDC_BOOK_LIST, LB_SETSEL, TRUE, MAKELONG(0xFFFF, 0));
  EmptyCombos(dialog);
  ShowInCombos(dialog, kAllSelected);
}

void DeselectAll(HWND dialog) {
  LibraryState& state = State();
  if (state.mailerState == MailerState::NoSelection) return;
  state.mailerState = MailerState::NoSelection;
  SendDlgItemMessage(dialog, IDC_BOOK_LIST, LB_SETSEL, FALSE, MAKELONG(0xFFFF, 0));
  EmptyCombos(dialog);
  SetFocus(GetDlgItem(dialog, IDC_NUMBERS));
}

void Finish(HWND dialog, LPCSTR destination) {
  lstrcpyn(State().transmissionParams + kDestinationOffset, destination, kDestinationBytes);
  EndDialog(dialog, 1);
}

// A typed number, with a name when one is given (then it goes into a
// DestinationList of one line).
void FaxTypedNumber(HWND dialog) {
  char number[kDestinationNumberChars + 1] = {};
  GetDlgItemText(dialog, IDC_NUMBERS, number, sizeof number);
  if (number[0] == '\0') {
    MessageBox(dialog, "Enter a fax number or select\none or more entries from the Phone Book.",
               kCaptionTelecomPhoneBook, MB_OK | MB_ICONHAND);
    SetFocus(GetDlgItem(dialog, IDC_NUMBERS));
    return;
  }
  if (!CleanDestinationNumber(dialog, number)) {
    SetFocus(GetDlgItem(dialog, IDC_NUMBERS));
    return;
  }
  char name[kNameChars + 1] = {};
  GetDlgItemText(dialog, IDC_NAMES, name, sizeof name);
  if (name[0] == '\0') {
    Finish(dialog, number);
    return;
  }
  char path[kDestinationBytes] = {};
  orvanta::DosFile list;
  if (MakeDestinationListName(dialog, path, list)) {
    if (WriteSingleDestination(dialog, name, number, list)) {
      Finish(dialog, path);
      return;
    }
    list.Reset();
    RemoveFile(path);  // never handed over
  }
  Finish(dialog, number);
}

void FaxItNow(HWND dialog) {
  if (State().mailerState == MailerState::NoSelection) {
    FaxTypedNumber(dialog);
    return;
  }
  char path[kDestinationBytes] = {};
  orvanta::DosFile list;
  if (!MakeDestinationListName(dialog, path, list)) return;
  if (!WriteSelectedEntries(dialog, IDC_BOOK_LIST, list)) {
    list.Reset();
    RemoveFile(path);  // never handed over
    return;
  }
  Finish(dialog, path);
}

void ShowLoadResult(HWND dialog, int loaded, LPCSTR path) {
  SetDlgItemText(dialog, IDC_BOOK_STATUS, loaded == 0 ? path : kNoCurrentBook);
}

void EditPhoneBook(HWND dialog) {
  LibraryState& state = State();
  GetWindowRect(dialog, &state.mailerWindowRect);
  const int result = DialogBoxParam(state.instance, "PHONEEDIT", dialog, PHONEEDITDLGPROC,
                                    reinterpret_cast<LPARAM>(state.transmissionParams));
  if (result == -1) {
    MessageBox(dialog, "Unable to edit Phone Book.", kCaptionFaxDriverPhoneBookError, MB_OK);
    return;
  }
  LoadBookIntoList(dialog, IDC_BOOK_LIST, nullptr);
  if (state.rememberedSelection != -1)
    SendDlgItemMessage(dialog, IDC_BOOK_LIST, LB_SETSEL, TRUE,
                       MAKELONG(static_cast<WORD>(state.rememberedSelection), 0));
  PostMarker(dialog, IDC_BOOK_LIST, kRefreshMarker);
}

void FaxAtTime(HWND dialog) {
  const LibraryState& state = State();
  const int result = DialogBoxParam(state.instance, "DATETIME", dialog, DATETIMEDLGPROC,
                                    reinterpret_cast<LPARAM>(state.transmissionParams));
  if (result == -1)
    MessageBox(dialog, "erreur sur DialogBoxParam", nullptr, MB_OK);
  else if (result == 1)
    FaxItNow(dialog);
}

void OpenPhoneBook(HWND dialog) {
  char path[kChosenPathBytes] = {};
  if (!ChoosePhoneBook(dialog, path)) return;
  ShowLoadResult(dialog, LoadBookIntoList(dialog, IDC_BOOK_LIST, path), path);
  PostMarker(dialog, IDC_BOOK_LIST, kRefreshMarker);
}

BOOL Open(HWND dialog, LPSTR params) {
  if (params == nullptr) {
    MessageBox(dialog, kNoBuffer, kCaptionTelecomPhoneBook, MB_OK);
    EndDialog(dialog, 0);
    return FALSE;
  }
  LibraryState& state = State();
  state.rememberedSelection = -1;
  state.transmissionParams = params;
  lstrcpy(params + kSendTimeOffset, "URGENT");
  state.mailerState = MailerState::NoSelection;
  if (!MakeSelectionIndexArray()) {
    MessageBox(dialog, "Not Enough memory.\nUnable to initialise Phone Book",
               kCaptionTelecomPhoneBook, MB_OK);
    return FALSE;
  }
  char path[kPhoneBookPathChars + 1] = {};
  if (ResolvePhoneBook(dialog, path))
    ShowLoadResult(dialog, LoadBookIntoList(dialog, IDC_BOOK_LIST, path), path);
  return TRUE;
}

}  // namespace

int GetTransmissionParams(HWND owner, LPSTR transmissionParams) {
  if (transmissionParams == nullptr) {
    MessageBox(owner, kNoBuffer, kCaptionTelecomPhoneBook, MB_OK);
    return 0;
  }
  const int result = DialogBoxParam(State().instance, "PHONEMAILER", owner, PHONEMAILERDLGPROC,
                                    reinterpret_cast<LPARAM>(transmissionParams));
  return result > 0 ? 1 : 0;
}

BOOL MailerDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return Open(dialog, reinterpret_cast<LPSTR>(lParam));
  if (message != WM_COMMAND) return FALSE;
  const WORD notification = HIWORD(static_cast<DWORD>(lParam));
  switch (wParam) {
    case IDC_BOOK_LIST: ListCommand(dialog, notification, lParam); return TRUE;
    case IDC_NUMBERS:
    case IDC_NAMES: ComboCommand(dialog, lParam); return TRUE;
    case IDC_SELECT_ALL: SelectAll(dialog); return TRUE;
    case IDC_DESELECT_ALL: DeselectAll(dialog); return TRUE;
    case IDC_FAX_NOW: FaxItNow(dialog); return TRUE;
    case IDC_ABORT: EndDialog(dialog, 0); return FALSE;
    case IDC_EDIT_BOOK: EditPhoneBook(dialog); return TRUE;
    case IDC_FAX_AT_TIME: FaxAtTime(dialog); return TRUE;
    case IDC_OPEN_BOOK: OpenPhoneBook(dialog); return TRUE;
    default: return FALSE;
  }
}

}  // namespace teldir
