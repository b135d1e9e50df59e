// The socket the viewer hears other programs on, and what it does for them.
#include "viewer/shell/request_listener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "orvanta/descriptor_watch.h"
#include "orvanta/host.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/main_window.h"
#include "viewer/viewer_state.h"

namespace {

using namespace viewer_requests;
using Clock = std::chrono::steady_clock;

// A peer has this long to send its line: the viewer waits for it.
constexpr auto kLineTime = std::chrono::seconds(2);
// What is read of a request that is too long before it is answered.
constexpr size_t kMostDiscarded = 64 * 1024;
constexpr int kBacklog = 8;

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
  // The peer may be gone: no SIGPIPE for that.
  (void)::send(connection, line.data(), line.size(), MSG_NOSIGNAL);
}

enum class Read { Line, TooLong, NoLineFeed, TimedOut };

// Reads one line (without its line feed) within the time.
Read ReadLine(int connection, std::string& line) {
  const auto deadline = Clock::now() + kLineTime;
  bool tooLong = false;
  size_t discarded = 0;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return tooLong ? Read::TooLong : Read::TimedOut;
    pollfd p{connection, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return tooLong ? Read::TooLong : Read::TimedOut;
    char chunk[512];
    const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return tooLong ? Read::TooLong : Read::NoLineFeed;
    const char* end = static_cast<const char*>(std::memchr(chunk, '\n', static_cast<size_t>(n)));
    const size_t used = end != nullptr ? static_cast<size_t>(end - chunk) : static_cast<size_t>(n);
    if (!tooLong) {
      line.append(chunk, used);
      // kMaxLine counts the line feed; a carriage return may stand before it.
      if (line.size() > kMaxLine) {
        tooLong = true;
        line.clear();
      }
    } else {
      discarded += used;
    }
    // The rest of a long line is read before the answer, so that the peer
    // is not reset while it still sends; but not without end.
    if (end != nullptr || discarded > kMostDiscarded) return tooLong ? Read::TooLong : Read::Line;
  }
}

}  // namespace

RequestListener::State RequestListener::Fail(const std::string& why) {
  problem_ = why;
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
  if (::listen(socket_, kBacklog) != 0 ||
      !orvanta::WatchDescriptor(socket_, POLLIN, [this](int, short) { AcceptOne(); })) {
    ::unlinkat(folder_, kSocketName, 0);
    return Fail(std::string("cannot listen: ") + std::strerror(errno));
  }
  return state_ = State::Listening;
}

void RequestListener::Stop() {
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

void RequestListener::AcceptOne() {
  const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (connection < 0) return;
  Serve(connection);
  ::close(connection);
}

void RequestListener::Serve(int connection) {
  if (!SamePerson(connection)) {
    Reply(connection, "REFUSED not the session's owner");
    return;
  }
  std::string line;
  switch (ReadLine(connection, line)) {
    case Read::TooLong:
      Reply(connection,
            "REFUSED too long: at most " + std::to_string(kMaxText) + " characters of text");
      return;
    case Read::NoLineFeed:
      Reply(connection, "ERROR the request does not end with a line feed");
      return;
    case Read::TimedOut: Reply(connection, "ERROR no request came in time"); return;
    case Read::Line: break;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  Reply(connection, Answer(line));
}

std::string RequestListener::Answer(const std::string& line) {
  if (line.find('\0') != std::string::npos) return "ERROR the request holds a NUL character";
  const bool refresh = line == kRefreshVerb;
  const bool command = line.compare(0, sizeof kCommandVerb - 1, kCommandVerb) == 0;
  if (!refresh && !command) return "ERROR not a request: COMMAND <text> or REFRESH";
  if (!IsWindow(mainWindow_)) return "REFUSED the viewer is closing";
  if (refresh) {
    SendMessage(mainWindow_, WM_REFRESH_TITLE_AND_MENUS, 0, 0);
    return "OK refreshed";
  }
  const std::string text = line.substr(sizeof kCommandVerb - 1);
  if (text.size() > kMaxText)
    return "REFUSED too long: at most " + std::to_string(kMaxText) + " characters of text";
  std::memcpy(text_, text.c_str(), text.size() + 1);
  SendMessage(mainWindow_, WM_COMMAND, IDM_REQUEST, reinterpret_cast<LPARAM>(text_));
  const CommandLineRequest& request = g_ViewerState.CommandLineRequest;
  if (!request.hasFile)
    return "IGNORED names no .TIF or .T4 file of at most " +
           std::to_string(kRequestedFileSize - 1) + " characters";
  return std::string(request.PrintMode ? "OK printing " : "OK showing ") + request.RequestedFile;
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
