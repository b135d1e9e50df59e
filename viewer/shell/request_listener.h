// The running viewer takes requests of other programs of the session (the
// communication application) through the socket of request_protocol.h,
// and hands them to its main window as command 9999 or message 1027, from
// inside its message loop's wait.
//
// One viewer of a session listens: the first. A later one finds the lock
// held and simply does not listen. A socket file left by a viewer that
// crashed is removed and made anew. The socket goes when the viewer ends.
#pragma once

#include <sys/types.h>

#include <string>

#include "viewer/shell/request_protocol.h"
#include "win16/win16.h"

class RequestListener {
 public:
  enum class State { Off, Listening, AnotherViewerListens };

  RequestListener() = default;
  ~RequestListener() { Stop(); }
  RequestListener(const RequestListener&) = delete;
  RequestListener& operator=(const RequestListener&) = delete;

  // Listens in the session folder for requests to `mainWindow`. On a
  // failure other than another viewer listening, `problem` says why.
  State Start(const std::string& sessionRoot, HWND mainWindow);
  // Stops listening and removes the socket.
  void Stop();

  State CurrentState() const { return state_; }
  const std::string& Problem() const { return problem_; }

 private:
  State Fail(const std::string& why);
  void AcceptOne();
  void Serve(int connection);
  // The answer to one request line (its line feed removed).
  std::string Answer(const std::string& line);

  State state_ = State::Off;
  std::string problem_;
  HWND mainWindow_ = 0;
  int folder_ = -1;
  int lock_ = -1;
  int socket_ = -1;
  dev_t socketDevice_ = 0;
  ino_t socketInode_ = 0;
  // The request's text as the main window reads it (upper-cased in place).
  char text_[viewer_requests::kMaxText + 1] = {};
};

// The viewer's own listener, in the session of this process. A problem is
// written on stderr; another viewer listening is no problem.
void StartRequestListener(HWND mainWindow);
void StopRequestListener();
