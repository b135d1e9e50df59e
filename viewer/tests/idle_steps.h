// Drives a modal dialog from a test: each step runs when the program waits
// for input, as a user's next action would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win16/win16.h"

namespace idle_steps {

using Step = std::function<void()>;

// Queues the steps; a session that waits with no step left fails the test
// and ends the dialog as cancelled.
void Start(std::vector<Step> steps);
// Removes the hook; true when every step ran.
bool Finish();

// A step of the script harness ("type 200", "click 1" ...); a failed one
// fails the test.
Step Script(const std::string& step);

// The text of a control of the active window.
std::string ControlText(int id);

}  // namespace idle_steps
