// The socket the viewer hears other programs on, and what it does for them.
#include "viewer/shell/request_listener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "orvanta/descriptor_watch.h"
#include "orvanta/host.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/main_window.h"
#include "viewer/viewer_state.h"

namespace {

using namespace viewer_requests;

constexpr int kBacklog = 8;
// Connections taken in one turn of the wait: a peer that keeps connecting
// cannot keep the viewer from its messages.
constexpr int kMostAcceptedAtOnce = 16;

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool SamePerson(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == ::geteuid();
}

void Reply(int connection, const std::string& answer) {
  const std::string line = answer + "\n";
  // The peer may be gone: no SIGPIPE for that. The line is short and the
  // socket's buffer empty: it does not block.
  (void)::send(connection, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

RequestListener::State RequestListener::Fail(const std::string& why) {
  problem_ = why;
  if (timer_ >= 0) orvanta::UnwatchDescriptor(timer_);
  CloseFd(timer_);
  CloseFd(socket_);
  CloseFd(lock_);
  CloseFd(folder_);
  return state_ = State::Off;
}

RequestListener::State RequestListener::Start(const std::string& sessionRoot, HWND mainWindow) {
  Stop();
  problem_.clear();
  mainWindow_ = mainWindow;
  const std::string folder = FolderPath(sessionRoot);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return Fail("cannot make " + folder + ": " + std::strerror(errno));
  folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder_ < 0) return Fail("cannot open " + folder + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(folder_, &st) != 0 || st.st_uid != ::geteuid())
    return Fail(folder + " belongs to another user");
  // Only the owner may reach the socket.
  if ((st.st_mode & 077) != 0 && ::fchmod(folder_, 0700) != 0)
    return Fail("cannot make " + folder + " private: " + std::strerror(errno));

  lock_ = ::openat(folder_, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lock_ < 0) return Fail(std::string("cannot open the lock file: ") + std::strerror(errno));
  if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return Fail(std::string("cannot lock: ") + std::strerror(errno));
    Fail("");
    return state_ = State::AnotherViewerListens;
  }

  // Whoever holds the lock owns the name: a socket there is a crashed
  // viewer's.
  if (::unlinkat(folder_, kSocketName, 0) != 0 && errno != ENOENT)
    return Fail(std::string("cannot remove the old socket: ") + std::strerror(errno));
  socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket_ < 0) return Fail(std::string("no socket: ") + std::strerror(errno));
  const sockaddr_un address = SocketAddress(folder, folder_);
  const mode_t oldMask = ::umask(077);
  const int bound = ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int bindError = errno;
  ::umask(oldMask);
  if (bound != 0) return Fail(std::string("cannot bind the socket: ") + std::strerror(bindError));
  if (::fchmodat(folder_, kSocketName, 0600, 0) != 0 ||
      ::fstatat(folder_, kSocketName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    ::unlinkat(folder_, kSocketName, 0);
    return Fail(std::string("cannot make the socket private: ") + std::strerror(errno));
  }
  socketDevice_ = st.st_dev;
  socketInode_ = st.st_ino;
  timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (timer_ < 0 || !orvanta::WatchDescriptor(timer_, POLLIN, [this](int, short) { Expire(); })) {
    ::unlinkat(folder_, kSocketName, 0);
    return Fail(std::string("no timer for the requests: ") + std::strerror(errno));
  }
  if (::listen(socket_, kBacklog) != 0 ||
      !orvanta::WatchDescriptor(socket_, POLLIN, [this](int, short) { AcceptWaiting(); })) {
    ::unlinkat(folder_, kSocketName, 0);
    return Fail(std::string("cannot listen: ") + std::strerror(errno));
  }
  return state_ = State::Listening;
}

void RequestListener::Stop() {
  while (!waiting_.empty()) {
    const int connection = waiting_.back().connection;
    Forget(connection);
    Finish(connection, "REFUSED the viewer is closing");
  }
  if (timer_ >= 0) orvanta::UnwatchDescriptor(timer_);
  CloseFd(timer_);
  if (socket_ >= 0) {
    orvanta::UnwatchDescriptor(socket_);
    // Only the socket this viewer made.
    struct stat st {};
    if (::fstatat(folder_, kSocketName, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_dev == socketDevice_ && st.st_ino == socketInode_)
      ::unlinkat(folder_, kSocketName, 0);
  }
  CloseFd(socket_);
  CloseFd(lock_);
  CloseFd(folder_);
  state_ = State::Off;
}

void RequestListener::AcceptWaiting() {
  for (int i = 0; i < kMostAcceptedAtOnce; ++i) {
    const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) return;
    Take(connection);
  }
}

void RequestListener::Take(int connection) {
  if (!SamePerson(connection)) {
    Finish(connection, "REFUSED not the session's owner");
    return;
  }
  Waiting waiting{connection, Clock::now() + lineTime_, {}};
  // A peer that sent its line before the viewer came to it is answered
  // however many others wait.
  if (Gather(waiting)) return;
  if (waiting_.size() >= kMostWaiting) {
    Finish(connection, std::string(kBusyAnswer) + " too many requests under way; try again");
    return;
  }
  if (!orvanta::WatchDescriptor(
          connection, POLLIN, [this](int fd, short) { GatherFrom(fd); }, true)) {
    Finish(connection, std::string(kBusyAnswer) + " the viewer cannot wait for this request");
    return;
  }
  waiting_.push_back(std::move(waiting));
  SetTimer();
}

bool RequestListener::Gather(Waiting& waiting) {
  RequestLine::Progress progress = RequestLine::Progress::Waiting;
  for (;;) {
    char chunk[512];
    const ssize_t n = ::recv(waiting.connection, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (n <= 0) {
      progress = waiting.line.End();
      break;
    }
    progress = waiting.line.Take(std::string_view(chunk, static_cast<size_t>(n)));
    if (progress != RequestLine::Progress::Waiting) break;
  }
  // This connection is done with: out of the list before the request is
  // carried out, which may reach the listener again.
  const int connection = waiting.connection;
  const std::string line = waiting.line.Text();
  Forget(connection);
  switch (progress) {
    case RequestLine::Progress::TooLong: Finish(connection, TooLongAnswer()); break;
    case RequestLine::Progress::Waiting:
      Finish(connection, "ERROR the request does not end with a line feed");
      break;
    case RequestLine::Progress::Line: Finish(connection, Answer(line)); break;
  }
  return true;
}

void RequestListener::GatherFrom(int connection) {
  for (Waiting& waiting : waiting_)
    if (waiting.connection == connection) {
      Gather(waiting);
      return;
    }
}

void RequestListener::Expire() {
  uint64_t expirations = 0;
  (void)::read(timer_, &expirations, sizeof expirations);
  const auto now = Clock::now();
  std::vector<int> late;
  for (const Waiting& waiting : waiting_)
    if (waiting.deadline <= now) late.push_back(waiting.connection);
  for (const int connection : late) {
    Forget(connection);
    Finish(connection, "ERROR no request came in time");
  }
  SetTimer();
}

void RequestListener::Finish(int connection, const std::string& answer) {
  Reply(connection, answer);
  ::close(connection);
}

void RequestListener::Forget(int connection) {
  orvanta::UnwatchDescriptor(connection);
  std::erase_if(waiting_, [connection](const Waiting& w) { return w.connection == connection; });
}

// The timer goes off when the earliest waiting connection's time is up,
// and not at all while none waits.
void RequestListener::SetTimer() {
  if (timer_ < 0) return;
  itimerspec when{};
  if (!waiting_.empty()) {
    Clock::time_point earliest = waiting_.front().deadline;
    for (const Waiting& waiting : waiting_) earliest = std::min(earliest, waiting.deadline);
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(earliest - Clock::now());
    // Zero would disarm it: a time already up goes off at once.
    const int64_t ns = std::max<int64_t>(left.count(), 1);
    when.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
    when.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
  }
  ::timerfd_settime(timer_, 0, &when, nullptr);
}

std::string RequestListener::Answer(const std::string& line) {
  const Request request = ReadRequest(line);
  if (request.kind == Request::Kind::Invalid) return request.answer;
  if (!IsWindow(mainWindow_)) return "REFUSED the viewer is closing";
  if (request.kind == Request::Kind::Refresh) {
    SendMessage(mainWindow_, WM_REFRESH_TITLE_AND_MENUS, 0, 0);
    return "OK refreshed";
  }
  std::memcpy(text_, request.text.c_str(), request.text.size() + 1);
  SendMessage(mainWindow_, WM_COMMAND, IDM_REQUEST, reinterpret_cast<LPARAM>(text_));
  const CommandLineRequest& taken = g_ViewerState.CommandLineRequest;
  if (!taken.hasFile)
    return "IGNORED names no .TIF or .T4 file of at most " +
           std::to_string(kRequestedFileSize - 1) + " characters";
  return std::string(taken.PrintMode ? "OK printing " : "OK showing ") + taken.RequestedFile;
}

void StartRequestListener(HWND mainWindow) {
  std::unique_ptr<RequestListener>& listener = g_ViewerState.requestListener;
  if (listener == nullptr) listener = std::make_unique<RequestListener>();
  if (listener->Start(orvanta::SessionRoot(), mainWindow) == RequestListener::State::Off)
    std::fprintf(stderr, "zelta_vw: other programs cannot reach this viewer: %s\n",
                 listener->Problem().c_str());
}

void StopRequestListener() {
  if (g_ViewerState.requestListener != nullptr) g_ViewerState.requestListener->Stop();
}
