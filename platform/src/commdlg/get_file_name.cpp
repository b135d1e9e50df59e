// GetOpenFileName and GetSaveFileName: check the program's record, run the
// dialog, hand the chosen path back within the program's buffers.
#include <algorithm>
#include <cstring>
#include <string>

#include "commdlg/extended_error.h"
#include "commdlg/file_dialog.h"
#include "guarded.h"
#include "kernel/paths.h"
#include "kernel/session.h"
#include "win16/commdlg.h"

namespace orvanta::detail::commdlg {
namespace {

// The record's size on the 16-bit system; programs written for it pass it.
constexpr DWORD kSixteenBitRecordSize = 72;

BOOL Fail(DWORD error) {
  LastError() = error;
  return FALSE;
}

// Copies at most size - 1 bytes and the NUL.
void CopyCut(const std::string& text, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// The program's working directory follows the folder the file was taken
// from, unless it asked to keep its own.
void ChangeIntoFolderOf(const std::string& path) {
  auto parsed = ParseDosPath(path.c_str());
  if (!parsed || parsed->names.empty()) return;
  auto resolved = ResolvePath(*parsed);
  if (!resolved) return;
  DosNames folder = resolved->dos.names;
  folder.pop_back();
  Session& session = CurrentSession();
  session.currentDrive = resolved->dos.drive;
  session.cwd[static_cast<size_t>(resolved->dos.drive)] = folder;
}

BOOL GetFileName(OPENFILENAME* ofn, FileDialogKind kind) {
  LastError() = 0;
  if (ofn == nullptr) return Fail(CDERR_INITIALIZATION);
  if (ofn->lStructSize != sizeof(OPENFILENAME) && ofn->lStructSize != kSixteenBitRecordSize)
    return Fail(CDERR_STRUCTSIZE);
  if (ofn->lpstrFile == nullptr) return Fail(CDERR_INITIALIZATION);
  // Only the layer's own template exists.
  if ((ofn->Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) != 0)
    return Fail(CDERR_NOTEMPLATE);
  if ((ofn->Flags & OFN_ENABLEHOOK) != 0 && ofn->lpfnHook == nullptr) return Fail(CDERR_NOHOOK);

  bool dialogFailed = false;
  const FileDialogOutcome outcome = RunFileDialog(*ofn, kind, dialogFailed);
  if (dialogFailed) return Fail(CDERR_DIALOGFAILURE);
  if (!outcome.chosen) return FALSE;  // cancelled: no error

  const std::string& path = outcome.path;
  const size_t needed = path.size() + 1;
  if (needed > ofn->nMaxFile) {
    // The size needed goes in the first two bytes, low byte first.
    if (ofn->nMaxFile >= 2) {
      ofn->lpstrFile[0] = static_cast<char>(needed & 0xFF);
      ofn->lpstrFile[1] = static_cast<char>((needed >> 8) & 0xFF);
    }
    return Fail(FNERR_BUFFERTOOSMALL);
  }
  std::memcpy(ofn->lpstrFile, path.c_str(), needed);
  const size_t nameAt = path.find_last_of('\\') + 1;
  const size_t dot = path.find_last_of('.');
  ofn->nFileOffset = static_cast<UINT>(nameAt);
  if (dot == std::string::npos || dot < nameAt)
    ofn->nFileExtension = static_cast<UINT>(path.size());  // no extension: at the NUL
  else if (dot + 1 == path.size())
    ofn->nFileExtension = 0;  // the name ends in '.'
  else
    ofn->nFileExtension = static_cast<UINT>(dot + 1);
  CopyCut(path.substr(nameAt), ofn->lpstrFileTitle, ofn->nMaxFileTitle);
  if (ofn->lpstrFilter != nullptr) ofn->nFilterIndex = outcome.filterIndex;

  if ((ofn->Flags & OFN_HIDEREADONLY) == 0) {
    if (outcome.readOnly)
      ofn->Flags |= OFN_READONLY;
    else
      ofn->Flags &= ~OFN_READONLY;
  }
  ofn->Flags &= ~OFN_EXTENSIONDIFFERENT;
  if (ofn->lpstrDefExt != nullptr && *ofn->lpstrDefExt != '\0' &&
      !EqualNoCase(path.substr(ofn->nFileExtension == 0 ? path.size() : ofn->nFileExtension),
                   std::string(ofn->lpstrDefExt, strnlen(ofn->lpstrDefExt, 3))))
    ofn->Flags |= OFN_EXTENSIONDIFFERENT;
  if ((ofn->Flags & OFN_NOCHANGEDIR) == 0) ChangeIntoFolderOf(path);
  return TRUE;
}

// A dialog that could not go on fails as one that could not be made.
BOOL GuardedGetFileName(OPENFILENAME* ofn, FileDialogKind kind, const char* name) {
  BOOL result = FALSE;
  const bool ran = Guarded(Component::Commdlg, name, 0, false, [&] {
    result = GetFileName(ofn, kind);
    return true;
  });
  return ran ? result : Fail(CDERR_DIALOGFAILURE);
}

}  // namespace

DWORD& LastError() {
  static DWORD error = 0;
  return error;
}

}  // namespace orvanta::detail::commdlg

using namespace orvanta::detail::commdlg;

BOOL GetOpenFileName(OPENFILENAME FAR* ofn) {
  return GuardedGetFileName(ofn, FileDialogKind::Open, "GetOpenFileName");
}

BOOL GetSaveFileName(OPENFILENAME FAR* ofn) {
  return GuardedGetFileName(ofn, FileDialogKind::Save, "GetSaveFileName");
}

DWORD CommDlgExtendedError(void) { return LastError(); }

short GetFileTitle(LPCSTR file, LPSTR title, UINT bufferSize) {
  if (file == nullptr) return -1;
  const std::string path(file, strnlen(file, orvanta::detail::kMaxDosPath + 1));
  if (path.empty() || path.size() > orvanta::detail::kMaxDosPath) return -1;
  const size_t cut = path.find_last_of("\\/:");
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  if (name.empty() || name.find_first_of("*?\"<>|") != std::string::npos) return -1;
  if (title == nullptr || name.size() + 1 > bufferSize) return static_cast<short>(name.size() + 1);
  std::memcpy(title, name.c_str(), name.size() + 1);
  return 0;
}
