// One installer a session: a lock in the session's folder of requests,
// held while the installer runs. A second installer of the same session
// (another process, a second start of the disk's SETUP.EXE) sees it taken
// and ends at once, as a second instance of the program would.
#pragma once

#include <string>

class SetupSessionLock {
 public:
  SetupSessionLock() = default;
  SetupSessionLock(const SetupSessionLock&) = delete;
  SetupSessionLock& operator=(const SetupSessionLock&) = delete;
  ~SetupSessionLock();

  enum class Result { Taken, HeldByAnother, Unavailable };
  // Takes the lock of the session at `sessionRoot`. Unavailable when the
  // folder or file cannot be had; the installer then runs unguarded.
  Result Take(const std::string& sessionRoot);

 private:
  int fd_ = -1;
};
