// What GetMessage does when it has nothing to deliver.
#pragma once

namespace orvanta::detail {

// Runs the idle hook; false when there is none or it has nothing to give.
bool RunIdleHook();

// Whether an idle hook is installed (something may answer a modal box).
bool HasIdleHook();
// Whether a test installed its own no-input handler.
bool HasNoInputHandler();

// Runs the no-input handler: nothing can ever arrive.
void RunNoInputHandler();

}  // namespace orvanta::detail
