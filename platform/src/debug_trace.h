// The layer's debug trace: ORVANTA_DEBUG=channel,channel,... names what is
// reported on stderr. A report belongs to a kind (`unhandled`, `exception`)
// and to a component (`kernel`, `gdi`, `user`, `commdlg`, `display`); it is
// shown when either is named, or `all`. Exceptions are always shown. Each
// place (what was called and with which value) is reported once a run.
// The variable is read once, at the first report.
#pragma once

#include <cstdint>

namespace orvanta::detail {

enum class Component { Kernel, Gdi, User, Commdlg, Display };

// A program called the layer with a flag, index, style or message it does
// not act on, where Windows would have: `what` names the call and the
// argument ("GetSystemMetrics index"), `value` is what was passed.
void TraceUnhandled(Component component, const char* what, int64_t value);

// A C++ exception stopped at `place` (a boundary between the layer and a
// program); `detail` is its what() or null when it was no std::exception.
void TraceException(Component component, const char* place, int64_t value, const char* detail);

}  // namespace orvanta::detail
