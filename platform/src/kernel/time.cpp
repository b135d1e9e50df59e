// The session's tick count: milliseconds since the session started.
#include <chrono>

#include "win16/kernel.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point SessionStart() {
  static const Clock::time_point start = Clock::now();
  return start;
}

// Starts the clock when the library is loaded rather than at the first query.
[[maybe_unused]] const Clock::time_point kStartedAtLoad = SessionStart();

}  // namespace

DWORD GetTickCount() {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - SessionStart());
  return static_cast<DWORD>(static_cast<unsigned long long>(elapsed.count()));
}

DWORD GetCurrentTime() { return GetTickCount(); }
