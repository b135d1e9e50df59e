#include "commdlg/file_dialog.h"

#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "commdlg/directory_tree.h"
#include "commdlg/file_dialog_template.h"
#include "commdlg/file_patterns.h"
#include "commdlg/folder_listing.h"
#include "guarded.h"
#include "kernel/paths.h"
#include "kernel/session.h"
#include "orvanta/scoped.h"
#include "user/dialog_states.h"
#include "win16/win16.h"

namespace orvanta::detail::commdlg {
namespace {

constexpr const char* kFileNotFound =
    "%s\nFile not found.\nPlease verify the correct filename was given.";
constexpr const char* kPathNotFound =
    "%s\nPath not found.\nPlease verify the correct path was given.";
constexpr const char* kInvalidName = "%s\nThis filename is not valid.";
constexpr const char* kReplace = "%s already exists.\nReplace existing file?";
constexpr const char* kCreate = "%s\nThis file does not exist.\nCreate the file?";
constexpr size_t kMaxDefaultExtension = 3;

struct FileDialogState {
  OPENFILENAME* ofn = nullptr;
  FileDialogKind kind = FileDialogKind::Open;
  std::string title;
  std::vector<FileType> types;
  std::vector<std::string> patterns;  // of the files listed
  std::string patternText;            // as the name field shows them
  DosPath folder;
  // The user's last move was in the directory list: OK opens the folder
  // selected there instead of taking the name field.
  bool inDirectories = false;
  bool fillingName = false;
  FileDialogOutcome outcome;
};

DialogStates<FileDialogState>& OpenDialogs() {
  static DialogStates<FileDialogState> dialogs;
  return dialogs;
}

std::string ItemText(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  const int length = static_cast<int>(SendMessage(control, WM_GETTEXTLENGTH, 0, 0));
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int n = GetWindowText(control, text.data(), length + 1);
  text.resize(static_cast<size_t>(n > 0 ? n : 0));
  return text;
}

std::string ListText(HWND list, int index) {
  const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::string Formatted(const char* format, const std::string& path) {
  std::string text = format;
  text.replace(text.find("%s"), 2, path);
  return text;
}

int Ask(HWND dialog, const FileDialogState& s, const char* format, const std::string& path,
        UINT style) {
  return MessageBox(dialog, Formatted(format, path).c_str(), s.title.c_str(), style);
}

void SetNameField(HWND dialog, FileDialogState& s, const std::string& text) {
  s.fillingName = true;
  SetDlgItemText(dialog, edt1, text.c_str());
  s.fillingName = false;
  SendDlgItemMessage(dialog, edt1, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(0, 0xFFFF)));
}

void FocusNameField(HWND dialog, FileDialogState& s) {
  SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, edt1), TRUE);
  SendDlgItemMessage(dialog, edt1, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(0, 0xFFFF)));
  s.inDirectories = false;
}

// "c", as the drives list names a drive.
std::string DriveName(int drive) { return std::string(1, static_cast<char>('a' + drive)); }

int TextWidth(HWND control, const std::string& text) {
  const WindowDc dc(control);
  const SelectedObject font(dc.Get(), static_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint(dc.Get(), text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The folder as it fits its static: leading folders give way to "...".
std::string FittedPath(HWND control, const DosPath& folder) {
  RECT r{};
  GetClientRect(control, &r);
  std::string text = ShownPath(folder);
  if (TextWidth(control, text) <= r.right || folder.names.size() < 2) return text;
  std::string drive = DriveName(folder.drive);
  drive.append(":\\...");
  for (size_t first = 1; first < folder.names.size(); ++first) {
    text = drive;
    for (size_t i = first; i < folder.names.size(); ++i) {
      text.push_back('\\');
      text.append(LowerDos(folder.names[i]));
    }
    if (TextWidth(control, text) <= r.right) return text;
  }
  return text;
}

// A list box's items, replaced while it is not redrawn.
void Refill(HWND list, const std::vector<std::string>& items) {
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& item : items)
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void FillFiles(HWND dialog, const FileDialogState& s, const std::optional<FolderListing>& listing) {
  std::vector<std::string> shown;
  if (listing) {
    for (const std::string& name : listing->files)
      if (MatchesAny(name, s.patterns)) shown.push_back(name);
  }
  Refill(GetDlgItem(dialog, lst1), shown);
}

void SelectDrive(HWND dialog, int drive) {
  const std::string name = DriveName(drive) + ":";
  const LRESULT index =
      SendDlgItemMessage(dialog, cmb2, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(name.c_str()));
  SendDlgItemMessage(dialog, cmb2, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Shows the dialog's folder: its path, its sub-folders, its matching files.
void ShowFolder(HWND dialog, FileDialogState& s) {
  const std::optional<FolderListing> listing = ListFolder(s.folder);
  SetDlgItemText(dialog, stc1, FittedPath(GetDlgItem(dialog, stc1), s.folder).c_str());
  ShowDirectoryRows(
      GetDlgItem(dialog, lst2),
      DirectoryRows(s.folder, listing ? listing->folders : std::vector<std::string>{}));
  FillFiles(dialog, s, listing);
  SelectDrive(dialog, s.folder.drive);
  s.inDirectories = false;
}

void UseFileType(FileDialogState& s, int index) {
  if (index >= 0 && index < static_cast<int>(s.types.size()))
    s.patternText = s.types[static_cast<size_t>(index)].patterns;
  else
    s.patternText = "*.*";
  s.patterns = SplitPatterns(s.patternText);
  if (s.patterns.empty()) s.patterns.push_back("*.*");
}

// The user's text as a path, relative to the dialog's folder.
std::optional<DosPath> ParseTyped(const std::string& text, const DosPath& folder) {
  if (text.empty()) return std::nullopt;
  if (text[0] == '/' || (text.size() >= 2 && text[1] == ':')) return ParseDosPath(text.c_str());
  const std::string drive = std::string(1, static_cast<char>('A' + folder.drive)) + ":";
  if (text[0] == '\\') return ParseDosPath((drive + text).c_str());
  return ParseDosPath((folder.Text() + "\\" + text).c_str());
}

bool IsValidFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || std::strchr("\"<>|*?", c) != nullptr) return false;
  return true;
}

void OpenSelectedFolder(HWND dialog, FileDialogState& s) {
  const HWND folders = GetDlgItem(dialog, lst2);
  const LRESULT index = SendMessage(folders, LB_GETCURSEL, 0, 0);
  if (index < 0) return;
  const std::optional<DosPath> row = DirectoryOfRow(folders, static_cast<int>(index));
  if (!row) return;
  const DosPath& next = *row;
  if (!IsExistingFolder(next)) {
    Ask(dialog, s, kPathNotFound, UpperDos(next.Text()), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  s.folder = next;
  ShowFolder(dialog, s);
  SetNameField(dialog, s, s.patternText);
}

void ChangeDrive(HWND dialog, FileDialogState& s) {
  const HWND drives = GetDlgItem(dialog, cmb2);
  const LRESULT index = SendMessage(drives, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  const int drive =
      static_cast<int>(SendMessage(drives, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
  if (drive == s.folder.drive) return;
  // The drive's own current directory, as DOS keeps one per drive.
  DosPath next{drive, CurrentSession().cwd[static_cast<size_t>(drive)]};
  if (!IsExistingFolder(next)) next.names.clear();
  if (!IsExistingFolder(next)) {
    Ask(dialog, s, kPathNotFound, UpperDos(next.Text()), MB_OK | MB_ICONEXCLAMATION);
    SelectDrive(dialog, s.folder.drive);
    return;
  }
  s.folder = next;
  ShowFolder(dialog, s);
}

// A name the dialog will not take: the user is told why and types again.
void Refuse(HWND dialog, FileDialogState& s, const char* format, const std::string& path) {
  Ask(dialog, s, format, path, MB_OK | MB_ICONEXCLAMATION);
  FocusNameField(dialog, s);
}

// Shows `folder` with the patterns the name field holds.
void Enter(HWND dialog, FileDialogState& s, const DosPath& folder) {
  s.folder = folder;
  ShowFolder(dialog, s);
  SetNameField(dialog, s, s.patternText);
  FocusNameField(dialog, s);
}

// A pattern, maybe behind a folder: list what matches it there.
void TakePattern(HWND dialog, FileDialogState& s, const DosPath& path) {
  DosPath folder = path;
  const std::string pattern = folder.names.back();
  folder.names.pop_back();
  bool wildFolder = false;
  for (const std::string& name : folder.names) wildFolder = wildFolder || HasWildcard(name);
  if (wildFolder || !IsExistingFolder(folder)) {
    Refuse(dialog, s, kPathNotFound, UpperDos(folder.Text()));
    return;
  }
  s.patternText = LowerDos(pattern);
  s.patterns = SplitPatterns(s.patternText);
  Enter(dialog, s, folder);
}

// A name without an extension takes the program's default one.
void AddDefaultExtension(const FileDialogState& s, std::string& name) {
  const char* defaultExtension = s.ofn->lpstrDefExt;
  if (defaultExtension != nullptr && *defaultExtension != '\0' &&
      name.find('.') == std::string::npos) {
    name.push_back('.');
    name.append(defaultExtension, strnlen(defaultExtension, kMaxDefaultExtension));
  }
}

// Whether the file may be taken: a valid name, and what the program's
// flags ask of it (its folder or itself there, or the user's yes).
bool MayTake(HWND dialog, FileDialogState& s, const DosPath& path, const std::string& fullPath) {
  if (!IsValidFileName(path.names.back())) {
    Refuse(dialog, s, kInvalidName, fullPath);
    return false;
  }
  DosPath parent = path;
  parent.names.pop_back();
  const DWORD flags = s.ofn->Flags;
  if ((flags & OFN_PATHMUSTEXIST) != 0 && !IsExistingFolder(parent)) {
    Refuse(dialog, s, kPathNotFound, UpperDos(parent.Text()));
    return false;
  }
  const std::optional<ResolvedPath> resolved = ResolvePath(path);
  const bool exists = resolved && resolved->exists;
  if (!exists && (flags & OFN_FILEMUSTEXIST) != 0) {
    Refuse(dialog, s, kFileNotFound, fullPath);
    return false;
  }
  const bool declined =
      (!exists && (flags & OFN_CREATEPROMPT) != 0 &&
       Ask(dialog, s, kCreate, fullPath, MB_YESNO | MB_ICONQUESTION) != IDYES) ||
      (exists && s.kind == FileDialogKind::Save && (flags & OFN_OVERWRITEPROMPT) != 0 &&
       Ask(dialog, s, kReplace, fullPath, MB_YESNO | MB_ICONEXCLAMATION) != IDYES);
  if (declined) FocusNameField(dialog, s);
  return !declined;
}

void Choose(HWND dialog, FileDialogState& s, const std::string& fullPath) {
  s.outcome.chosen = true;
  // Shown in lower case, handed back as DOS writes full path names.
  s.outcome.path = fullPath;
  s.outcome.readOnly = IsDlgButtonChecked(dialog, chx1) == BST_CHECKED;
  const LRESULT type = SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0);
  s.outcome.filterIndex = type >= 0 ? static_cast<DWORD>(type) + 1 : s.ofn->nFilterIndex;
  EndDialog(dialog, IDOK);
}

// OK, Enter, or a double click on a file: take what the name field says.
void Accept(HWND dialog, FileDialogState& s) {
  if (s.inDirectories && SendDlgItemMessage(dialog, lst2, LB_GETCURSEL, 0, 0) >= 0) {
    OpenSelectedFolder(dialog, s);
    return;
  }
  const std::string text = TrimBlanks(ItemText(dialog, edt1));
  if (text.empty()) {
    FocusNameField(dialog, s);
    return;
  }
  std::optional<DosPath> typed = ParseTyped(text, s.folder);
  if (!typed) {
    Refuse(dialog, s, kInvalidName, text);
    return;
  }
  DosPath& path = *typed;
  if (!path.names.empty() && HasWildcard(path.names.back())) {
    TakePattern(dialog, s, path);
  } else if (IsExistingFolder(path)) {
    Enter(dialog, s, path);  // a folder: go into it
  } else if (path.names.empty()) {
    Refuse(dialog, s, kPathNotFound, UpperDos(path.Text()));
  } else {
    AddDefaultExtension(s, path.names.back());
    const std::string fullPath = UpperDos(path.Text());
    if (!MayTake(dialog, s, path, fullPath)) return;
    // A file that is not there yet is made under the name as typed.
    const std::optional<ResolvedPath> resolved = ResolvePath(path);
    if (resolved && resolved->exists) {
      Choose(dialog, s, fullPath);
    } else {
      DosPath folder = path;
      folder.names.pop_back();
      std::string handed = UpperDos(folder.Text());
      if (handed.back() != '\\') handed += '\\';
      Choose(dialog, s, handed + path.names.back());
    }
  }
}

// The starting folder and name from the program's record.
void TakeStart(FileDialogState& s, std::string& name) {
  const Session& session = CurrentSession();
  s.folder = DosPath{session.currentDrive, session.cwd[static_cast<size_t>(session.currentDrive)]};
  const OPENFILENAME& ofn = *s.ofn;
  if (ofn.lpstrInitialDir != nullptr && *ofn.lpstrInitialDir != '\0') {
    if (auto initial = ParseTyped(ofn.lpstrInitialDir, s.folder);
        initial && IsExistingFolder(*initial))
      s.folder = *initial;
  }
  const std::string given =
      ofn.lpstrFile != nullptr
          ? TrimBlanks(std::string(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile)))
          : std::string();
  if (given.empty()) return;
  auto path = ParseTyped(given, s.folder);
  if (!path || path->names.empty()) {
    name = LowerDos(given);
    return;
  }
  DosPath parent = *path;
  const std::string last = parent.names.back();
  parent.names.pop_back();
  const bool hasFolder = given.find_first_of("\\/:") != std::string::npos;
  if (hasFolder && IsExistingFolder(parent)) s.folder = parent;
  if (HasWildcard(last)) {
    s.patternText = LowerDos(last);
    s.patterns = SplitPatterns(s.patternText);
    name = s.patternText;
  } else {
    name = LowerDos(hasFolder ? last : given);
  }
}

void Initialise(HWND dialog, FileDialogState& s) {
  const OPENFILENAME& ofn = *s.ofn;
  SetWindowText(dialog, s.title.c_str());
  if (s.kind == FileDialogKind::Save) SetDlgItemText(dialog, stc2, "Save File as &Type:");
  DrawAsDirectoryTree(GetDlgItem(dialog, lst2));
  if ((ofn.Flags & OFN_HIDEREADONLY) != 0) ShowWindow(GetDlgItem(dialog, chx1), SW_HIDE);
  CheckDlgButton(dialog, chx1, (ofn.Flags & OFN_READONLY) != 0 ? BST_CHECKED : BST_UNCHECKED);
  if ((ofn.Flags & OFN_SHOWHELP) == 0) ShowWindow(GetDlgItem(dialog, pshHelp), SW_HIDE);
  SendDlgItemMessage(dialog, edt1, EM_LIMITTEXT, static_cast<WPARAM>(kMaxDosPath), 0);

  s.types = ParseFilter(ofn.lpstrFilter);
  for (const FileType& type : s.types)
    SendDlgItemMessage(dialog, cmb1, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(type.description.c_str()));
  int typeIndex = ofn.nFilterIndex > 0 ? static_cast<int>(ofn.nFilterIndex) - 1 : 0;
  if (typeIndex >= static_cast<int>(s.types.size())) typeIndex = 0;
  SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(typeIndex), 0);
  UseFileType(s, typeIndex);

  for (int drive : SessionDrives()) {
    const std::string item = DriveName(drive) + ":";
    const LRESULT index =
        SendDlgItemMessage(dialog, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendDlgItemMessage(dialog, cmb2, CB_SETITEMDATA, static_cast<WPARAM>(index), drive);
  }

  std::string name;
  TakeStart(s, name);
  ShowFolder(dialog, s);
  SetNameField(dialog, s, name.empty() ? s.patternText : name);
}

void Command(HWND dialog, FileDialogState& s, int id, UINT code) {
  switch (id) {
    case IDOK: Accept(dialog, s); break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    case edt1:
      if (code == EN_CHANGE && !s.fillingName) s.inDirectories = false;
      break;
    case lst1: {
      if (code != LBN_SELCHANGE && code != LBN_DBLCLK) break;
      const HWND files = GetDlgItem(dialog, lst1);
      const LRESULT index = SendMessage(files, LB_GETCURSEL, 0, 0);
      if (index < 0) break;
      SetNameField(dialog, s, ListText(files, static_cast<int>(index)));
      s.inDirectories = false;
      if (code == LBN_DBLCLK) Accept(dialog, s);
      break;
    }
    case lst2:
      if (code == LBN_SELCHANGE) s.inDirectories = true;
      if (code == LBN_DBLCLK) OpenSelectedFolder(dialog, s);
      break;
    case cmb1:
      if (code == CBN_SELCHANGE) {
        UseFileType(s, static_cast<int>(SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0)));
        FillFiles(dialog, s, ListFolder(s.folder));
        SetNameField(dialog, s, s.patternText);
      }
      break;
    case cmb2:
      if (code == CBN_SELCHANGE) ChangeDrive(dialog, s);
      break;
    default: break;
  }
}

bool HasHook(const FileDialogState& s) {
  return (s.ofn->Flags & OFN_ENABLEHOOK) != 0 && s.ofn->lpfnHook != nullptr;
}

// The program's hook procedure; one that throws has not handled the message.
UINT CallHook(const FileDialogState& s, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded(Component::Commdlg, "file dialog hook, message", message, UINT{0},
                 [&] { return s.ofn->lpfnHook(dialog, message, wParam, lParam); });
}

BOOL CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    FileDialogState* s = OpenDialogs().Start(dialog, lParam);
    Initialise(dialog, *s);
    if (HasHook(*s)) return CallHook(*s, dialog, message, wParam, reinterpret_cast<LPARAM>(s->ofn));
    return TRUE;
  }
  FileDialogState* s = OpenDialogs().Of(dialog);
  if (s == nullptr) return FALSE;
  if (HasHook(*s) && CallHook(*s, dialog, message, wParam, lParam) != 0) return TRUE;
  if (message == WM_COMMAND) {
    Command(dialog, *s, wParam, HIWORD(static_cast<DWORD>(lParam)));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

FileDialogOutcome RunFileDialog(OPENFILENAME& ofn, FileDialogKind kind, bool& dialogFailed) {
  FileDialogState state;
  state.ofn = &ofn;
  state.kind = kind;
  state.title = ofn.lpstrTitle != nullptr      ? ofn.lpstrTitle
                : kind == FileDialogKind::Open ? "Open"
                                               : "Save As";
  const int result = DialogBoxIndirectParam(ofn.hInstance, &FileDialogTemplate(), ofn.hwndOwner,
                                            FileDialogProc, reinterpret_cast<LPARAM>(&state));
  OpenDialogs().End(&state);
  dialogFailed = result == -1;
  if (result != IDOK) return FileDialogOutcome{};
  return state.outcome;
}

}  // namespace orvanta::detail::commdlg
