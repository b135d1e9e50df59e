// Plays the communication application towards a running viewer of the
// session: asks it to show or print a fax file, or to refresh its title
// and menus, and says what the viewer answered.
//
//   comapp-host show FILE     FILE shown (a host path, or a DOS path C:\...)
//   comapp-host print FILE    FILE printed ("/P FILE")
//   comapp-host refresh       title and menus brought up to date
//
// A viewer that answers BUSY is asked again, for up to 30 seconds.
//
// Exit status: 0 done, 1 the viewer did not take the request, 2 no viewer
// can be reached, 64 wrong use.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "orvanta/command_line.h"
#include "orvanta/host.h"
#include "viewer/shell/request_protocol.h"

namespace {

using namespace viewer_requests;
using Clock = std::chrono::steady_clock;

constexpr int kDone = 0;
constexpr int kNotTaken = 1;
constexpr int kNoViewer = 2;
constexpr int kUsage = 64;
// The viewer answers from its message loop; a long page load delays it.
constexpr auto kAnswerTime = std::chrono::seconds(30);
// How long a busy viewer is left before the request is sent again.
constexpr auto kBusyPause = std::chrono::milliseconds(20);

const orvanta::ProgramUsage kProgramUsage{
    "comapp-host", "comapp-host show FILE\ncomapp-host print FILE\ncomapp-host refresh",
    "Plays the communication application towards the viewer running in the\n"
    "session: has it show or print FILE (a host path, or a DOS path C:\\...), or\n"
    "refresh its title and menus. Exits with 0 when the viewer took the request, 1\n"
    "when it did not, 2 when no viewer listens, 64 on other wrong use.\n\n",
    orvanta::OtherOptions::Refused};

int Usage() {
  orvanta::UsageError(kProgramUsage);
  return kUsage;
}

bool IsDosPath(const std::string& name) {
  return name.size() >= 3 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' &&
         name[2] == '\\';
}

// The viewer reads names in its own session: a host path goes as its DOS
// name, so that it does not depend on either program's folder.
std::string DosNameOf(const std::string& file) {
  if (IsDosPath(file)) return file;
  return orvanta::DosPathOf(std::filesystem::absolute(file).lexically_normal().string());
}

struct Descriptor {
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
};

int NoViewer(const std::string& root, const char* why) {
  std::fprintf(stderr,
               "comapp-host: no viewer is listening in the session at %s (%s); start zelta_vw "
               "first\n",
               root.c_str(), why);
  return kNoViewer;
}

// Sends one request line and gives the viewer's answer through `answer`,
// which must come before `deadline`.
int Send(const std::string& line, std::string& answer, Clock::time_point deadline) {
  const std::string root = orvanta::SessionRoot();
  const std::string folder = FolderPath(root);
  Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folderFd.fd < 0) return NoViewer(root, "no request folder");
  // Only a socket of this user is told anything.
  struct stat st {};
  if (::fstatat(folderFd.fd, kSocketName, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return NoViewer(root, "no socket");
  if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) {
    std::fprintf(stderr, "comapp-host: %s/%s is not a socket of this user; nothing sent\n",
                 folder.c_str(), kSocketName);
    return kNoViewer;
  }
  Descriptor connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (connection.fd < 0) return NoViewer(root, std::strerror(errno));
  const sockaddr_un address = SocketAddress(folder, folderFd.fd);
  if (::connect(connection.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return NoViewer(root, errno == ECONNREFUSED ? "a socket left by a viewer that ended"
                                                : std::strerror(errno));
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(connection.fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
      peer.uid != ::geteuid()) {
    std::fputs("comapp-host: the listener runs as another user; nothing sent\n", stderr);
    return kNoViewer;
  }

  for (size_t sent = 0; sent < line.size();) {
    const ssize_t n = ::send(connection.fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the viewer may still have answered: read it
    sent += static_cast<size_t>(n);
  }
  ::shutdown(connection.fd, SHUT_WR);

  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{connection.fd, POLLIN, 0};
    const int ready = left > 0 ? ::poll(&p, 1, static_cast<int>(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      std::fprintf(stderr, "comapp-host: the viewer did not answer within %lld seconds\n",
                   static_cast<long long>(kAnswerTime.count()));
      return kNoViewer;
    }
    char chunk[512];
    const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    answer.append(chunk, static_cast<size_t>(n));
    if (answer.size() > 4096) break;
  }
  if (const size_t end = answer.find('\n'); end != std::string::npos) answer.resize(end);
  if (answer.empty()) {
    std::fputs("comapp-host: the viewer closed the connection without an answer\n", stderr);
    return kNoViewer;
  }
  return answer.rfind("OK", 0) == 0 ? kDone : kNotTaken;
}

// A viewer that has too many requests under way takes this one a little
// later.
int SendUntilTaken(const std::string& line, std::string& answer) {
  const auto deadline = Clock::now() + kAnswerTime;
  for (;;) {
    answer.clear();
    const int status = Send(line, answer, deadline);
    if (answer.rfind(kBusyAnswer, 0) != 0 || Clock::now() + kBusyPause >= deadline) return status;
    std::this_thread::sleep_for(kBusyPause);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const orvanta::StandardOptions standard = orvanta::ReadStandardOptions(argc, argv, kProgramUsage);
  if (standard.exitStatus) return *standard.exitStatus;
  argc -= standard.firstArgument - 1;  // past a leading "--": the verb is argv[1]
  argv += standard.firstArgument - 1;
  if (argc < 2) return Usage();
  const std::string verb = argv[1];
  std::string line;
  if (verb == "refresh" && argc == 2) {
    line = std::string(kRefreshVerb) + "\n";
  } else if ((verb == "show" || verb == "print") && argc == 3) {
    const std::string name = DosNameOf(argv[2]);
    // A line break would end the request early and name something else.
    if (name.find_first_of("\r\n") != std::string::npos) {
      std::fputs("comapp-host: a file name with a line break cannot be sent\n", stderr);
      return kUsage;
    }
    line = kCommandVerb + (verb == "print" ? "/P " + name : name) + "\n";
  } else {
    return Usage();
  }
  std::string answer;
  const int status = SendUntilTaken(line, answer);
  if (status == kDone)
    std::printf("viewer: %s\n", answer.c_str());
  else if (status == kNotTaken)
    std::fprintf(stderr, "comapp-host: the viewer answered: %s\n", answer.c_str());
  return status;
}
