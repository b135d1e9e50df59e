// Running the host's clipboard tools (xclip, wl-copy): found on PATH and
// started with an argument vector, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace orvanta::detail::display {

// The full path of an executable on PATH; empty when there is none.
std::string FindOnPath(const std::string& name);

enum class ToolRun {
  Succeeded,
  NotStarted,
  Failed,    // it ended with another status than 0, or by a signal
  TimedOut,  // it took longer than the timeout and was killed
};

// Runs a tool with `inputFd` as its standard input and its output thrown
// away, and waits for it to end (the clipboard tools put themselves in the
// background to serve the selection).
ToolRun RunWithInput(const std::string& path, const std::vector<std::string>& arguments,
                     int inputFd, int timeoutMilliseconds);

}  // namespace orvanta::detail::display
