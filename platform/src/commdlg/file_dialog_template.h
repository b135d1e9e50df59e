// The template of the File Open / Save As dialog.
#pragma once

#include "win16/dialogs.h"

namespace orvanta::detail::commdlg {

const DialogResource& FileDialogTemplate();

}  // namespace orvanta::detail::commdlg
