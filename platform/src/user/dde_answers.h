// DDE requests waiting for their answer. A client that posts
// WM_DDE_EXECUTE (or POKE, ADVISE, UNADVISE, REQUEST) to a server waits
// for WM_DDE_ACK. When that answer cannot come (the server window is gone
// or goes before it answers) the layer posts the client a negative
// WM_DDE_ACK at once; a server that is there but stays silent gets the
// time WIN.INI [orvanta] DdeTimeout gives (seconds, 20 by default) before
// the client gets the same, and its late answer is then dropped.
#pragma once

#include <chrono>
#include <optional>

#include "win16/user.h"

namespace orvanta::detail {

// Looks at a message about to be posted; false when it is a late answer
// the client was already given one for (it is not to be posted).
bool DdePostWanted(HWND to, UINT message, WPARAM wParam, LPARAM lParam);

// Records a request once posted (or not: a window that is not there).
void NoteDdePost(HWND to, UINT message, WPARAM wParam, LPARAM lParam, bool posted);

// A window is gone: requests it was to answer are answered for it.
void DdeWindowGone(HWND window);

// Answers the requests whose time is up.
void PostDueDdeAnswers();

// When the next request's time is up.
std::optional<std::chrono::steady_clock::time_point> NextDdeDeadline();

void ResetDdeAnswers();

}  // namespace orvanta::detail
