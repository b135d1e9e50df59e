// Cursors: the system's cursors, each with one handle for the session, and
// the cursor now shown.
#pragma once

#include "win16/resources.h"
#include "win16/types.h"

namespace orvanta::detail {

// The system cursor id (32512 for the arrow ...) of a cursor handle, 0 when
// the handle is not a system cursor.
WORD SystemCursorOf(HCURSOR cursor);

// The program's cursor resource behind a handle LoadCursor gave, nullptr
// for any other handle.
const CursorResource* CursorResourceOf(HCURSOR cursor);

}  // namespace orvanta::detail
