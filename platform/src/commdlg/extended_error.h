// Why the last common dialog failed, as CommDlgExtendedError tells it:
// Windows keeps it for the whole system.
#pragma once

#include "win16/types.h"

namespace orvanta::detail::commdlg {

DWORD& LastError();

}  // namespace orvanta::detail::commdlg
