// How another program of the session talks to a running viewer: one line
// over a local socket in the session folder, one line back.
//
//   COMMAND <text>\n   the text is read as the viewer's command line
//                      (a file to show, or "/P" and a file to print)
//   REFRESH\n          the title and the menus are brought up to date
//
// The answer starts with OK (done), IGNORED (the text named no file the
// viewer opens), REFUSED (not taken: too long, not the session's owner,
// the viewer is closing), BUSY (not taken now: too many requests under way;
// the same request may be sent again) or ERROR (not a request, or no whole
// line in time), then a few words.
// A request longer than the limit is refused whole, never cut.
//
// The socket is <session root>/requests/ZELTA_VW.SOCK: the folder is the
// owner's alone (0700), the socket 0600, and each side checks that the
// other runs as the same user. A lock file beside it tells which viewer
// listens.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace viewer_requests {

constexpr char kFolderName[] = "requests";
constexpr char kSocketName[] = "ZELTA_VW.SOCK";
constexpr char kLockName[] = "ZELTA_VW.LOCK";

constexpr char kCommandVerb[] = "COMMAND ";
constexpr char kRefreshVerb[] = "REFRESH";
constexpr char kBusyAnswer[] = "BUSY";

// The longest command-line text taken, in characters (a DOS path of the
// open dialog's 255 and more than the 159 the request's file holds).
constexpr size_t kMaxText = 255;
// The longest request line, its line feed included.
constexpr size_t kMaxLine = sizeof kCommandVerb - 1 + kMaxText + 1;

inline std::string FolderPath(const std::string& sessionRoot) {
  return sessionRoot + "/" + kFolderName;
}

// The socket's address, given the folder's path and an open descriptor of
// it: the path itself when it fits an address, else the name reached
// through the descriptor (a long session root).
inline sockaddr_un SocketAddress(const std::string& folderPath, int folderFd) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = folderPath + "/" + kSocketName;
  if (path.size() >= sizeof address.sun_path)
    path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + kSocketName;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

}  // namespace viewer_requests
