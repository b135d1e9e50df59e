// The File Open / Save As dialog: what it shows and how it answers the user.
#pragma once

#include <string>

#include "win16/commdlg.h"

namespace orvanta::detail::commdlg {

enum class FileDialogKind { Open, Save };

struct FileDialogOutcome {
  bool chosen = false;
  std::string path;       // the full DOS path, upper case
  bool readOnly = false;  // the "Read Only" box as the user left it
  DWORD filterIndex = 0;  // the file type shown, from 1
};

// Runs the dialog modally for the program's record; `dialogFailed` is set
// when it could not be made.
FileDialogOutcome RunFileDialog(OPENFILENAME& ofn, FileDialogKind kind, bool& dialogFailed);

}  // namespace orvanta::detail::commdlg
