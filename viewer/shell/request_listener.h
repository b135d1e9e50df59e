// The running viewer takes requests of other programs of the session (the
// communication application) through the socket of request_protocol.h,
// and hands them to its main window as command 9999 or message 1027, from
// inside its message loop's wait.
//
// Nothing waits for a peer: each connection's line is gathered as its bytes
// come, from the queue's descriptor watch, and a connection whose line has
// not come when its time is up is answered so and closed (a timer
// descriptor watched beside them). Only so many connections may wait at
// once; one more is answered BUSY at once, unless its whole line is
// already there.
//
// One viewer of a session listens: the first. A later one finds the lock
// held and simply does not listen. A socket file left by a viewer that
// crashed is removed and made anew. The socket goes when the viewer ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "viewer/shell/request_line.h"
#include "viewer/shell/request_protocol.h"
#include "win16/win16.h"

class RequestListener {
 public:
  enum class State { Off, Listening, AnotherViewerListens };

  // Connections that may wait for their line at once.
  static constexpr size_t kMostWaiting = 8;

  RequestListener() = default;
  ~RequestListener() { Stop(); }
  RequestListener(const RequestListener&) = delete;
  RequestListener& operator=(const RequestListener&) = delete;

  // Listens in the session folder for requests to `mainWindow`. On a
  // failure other than another viewer listening, `problem` says why.
  State Start(const std::string& sessionRoot, HWND mainWindow);
  // Stops listening and removes the socket; a connection still waiting is
  // told that the viewer is closing.
  void Stop();

  State CurrentState() const { return state_; }
  const std::string& Problem() const { return problem_; }
  size_t WaitingConnections() const { return waiting_.size(); }
  // The time a peer has for its line, from its connection on.
  void SetLineTime(std::chrono::milliseconds time) { lineTime_ = time; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Waiting {
    int connection = -1;
    Clock::time_point deadline;
    RequestLine line;
  };

  State Fail(const std::string& why);
  void AcceptWaiting();
  void Take(int connection);
  // Reads what `waiting` has sent so far; true once it has been answered.
  bool Gather(Waiting& waiting);
  void GatherFrom(int connection);
  void Expire();
  // Answers and closes a connection that no longer waits.
  void Finish(int connection, const std::string& answer);
  void Forget(int connection);
  void SetTimer();
  // The answer to one request line (its line feed removed).
  std::string Answer(const std::string& line);

  State state_ = State::Off;
  std::string problem_;
  HWND mainWindow_ = 0;
  int folder_ = -1;
  int lock_ = -1;
  int socket_ = -1;
  int timer_ = -1;
  dev_t socketDevice_ = 0;
  ino_t socketInode_ = 0;
  std::chrono::milliseconds lineTime_ = std::chrono::seconds(2);
  std::vector<Waiting> waiting_;
  // The request's text as the main window reads it (upper-cased in place).
  char text_[viewer_requests::kMaxText + 1] = {};
};

// The viewer's own listener, in the session of this process. A problem is
// written on stderr; another viewer listening is no problem.
void StartRequestListener(HWND mainWindow);
void StopRequestListener();
