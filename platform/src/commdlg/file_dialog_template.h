// The template of the File Open / Save As dialog.
#pragma once

#include "win16/dialogs.h"

namespace win16::detail::commdlg {

const DialogResource& FileDialogTemplate();

}  // namespace win16::detail::commdlg
