// The queue's side of the descriptor watches (orvanta/descriptor_watch.h).
#pragma once

#include "orvanta/descriptor_watch.h"

namespace orvanta::detail {

bool HasWatchedDescriptors();
// A watch made with keepsSessionAlive whose callback is not running.
bool HasKeepAliveDescriptors();

// Waits up to timeoutMs (0: only looks; negative: until one is ready) for
// a watched descriptor and runs the callbacks of those that are ready;
// true when the wait ended early or a callback ran.
bool RunReadyDescriptors(int timeoutMs);
// Whether one is ready now; runs nothing (for a presenter between slices
// of its own wait).
bool DescriptorsReady();

// Waits up to timeoutMs (negative: until one is ready) for a watched
// descriptor or `fd` (a presenter's own connection) to be readable; runs
// nothing. False when the time ran out.
bool WaitForDescriptorsAnd(int fd, int timeoutMs);

// Drops every watch (a fresh windowing session).
void ForgetDescriptorWatches();

}  // namespace orvanta::detail
