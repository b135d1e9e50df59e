// The template of the Print Setup dialog.
#pragma once

#include "win16/dialogs.h"

namespace orvanta::detail::commdlg {

const DialogResource& PrintSetupTemplate();

}  // namespace orvanta::detail::commdlg
