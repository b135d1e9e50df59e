#include "kernel/session.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "kernel/host_files.h"
#include "kernel/paths.h"
#include "win16/kernel.h"

namespace fs = std::filesystem;

namespace orvanta::detail {
namespace {

constexpr char kInitialWinIni[] =
    "[windows]\r\n"
    "load=\r\n"
    "run=\r\n"
    "\r\n"
    "[intl]\r\n"
    "iCountry=1\r\n"
    "\r\n"
    "[devices]\r\n"
    "\r\n"
    "[PrinterPorts]\r\n";

// The session root as its user's own folder: made private when missing,
// tightened to 0700 when it is the user's, refused when it belongs to
// another user (whose programs could then read or plant the session's
// files). A refused root leaves the session without drive C:.
bool PrepareRoot(const std::string& root) {
  if (!MakePrivateFolders(root)) {
    std::fprintf(stderr, "orvanta: cannot make the session root %s: %s; no drive C:\n",
                 root.c_str(), std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "orvanta: the session root %s is not a folder; no drive C:\n",
                 root.c_str());
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    std::fprintf(stderr,
                 "orvanta: the session root %s belongs to another user; not used, no drive C:\n",
                 root.c_str());
    return false;
  }
  if ((st.st_mode & 077) != 0) ::chmod(root.c_str(), kPrivateFolderMode);
  return true;
}

// drive_c with the Windows and System directories, TEMP and WIN.INI; an
// existing WIN.INI is never touched.
void PrepareDriveC(const std::string& root) {
  const std::string driveC = root + "/drive_c";
  MakePrivateFolders(driveC + "/WINDOWS/SYSTEM");
  MakePrivateFolders(driveC + "/TEMP");
  const std::string winIni = driveC + "/WINDOWS/WIN.INI";
  struct stat st {};
  if (::lstat(winIni.c_str(), &st) == 0) return;
  // Written aside, then linked into place: another process starting a
  // session on the same root never sees half a file, and a WIN.INI that
  // appeared meanwhile is kept.
  std::string temp = driveC + "/WINDOWS/.WIN.INI.XXXXXX";
  HostFile file(::mkstemp(temp.data()));
  if (!file.valid()) return;
  bool written = ::fchmod(file.fd(), kPrivateFileMode) == 0 &&
                 ::write(file.fd(), kInitialWinIni, sizeof kInitialWinIni - 1) ==
                     static_cast<ssize_t>(sizeof kInitialWinIni - 1);
  written = ::close(file.Release()) == 0 && written;
  if (written) ::link(temp.c_str(), winIni.c_str());
  ::unlink(temp.c_str());
}

std::unique_ptr<Session>& TheSession() {
  static std::unique_ptr<Session> session;
  return session;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
    return pw->pw_dir;
  return "/tmp";
}

}  // namespace

std::string DefaultSessionRoot() {
  if (const char* root = std::getenv("ORVANTA_ROOT"); root != nullptr && *root != '\0')
    return NormalHostPath(root);
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
    return NormalHostPath(std::string(data) + "/orvanta");
  return NormalHostPath(HomeFolder() + "/.local/share/orvanta");
}

Session::Session(std::string rootFolder) : root(NormalHostPath(rootFolder)), drives(root) {
  if (PrepareRoot(root))
    PrepareDriveC(root);
  else
    drives.ForgetSessionDrives();
  std::error_code ec;
  fs::path here = fs::current_path(ec);
  if (!ec) {
    DosPath start = DosPathOfHost(here.string(), drives);
    currentDrive = start.drive;
    cwd[start.drive] = start.names;
  }
}

Session& CurrentSession() {
  auto& session = TheSession();
  if (!session) session = std::make_unique<Session>(DefaultSessionRoot());
  return *session;
}

void RestartSession(const std::string& rootFolder) {
  auto& session = TheSession();
  session.reset();  // closes the files of the old session first
  session = std::make_unique<Session>(rootFolder.empty() ? DefaultSessionRoot() : rootFolder);
}

UINT DosErrorOf(int hostErrno, const std::string& hostPath) {
  switch (hostErrno) {
    case ENOENT: {
      struct stat st {};
      std::string folder = fs::path(hostPath).parent_path().string();
      if (folder.empty()) folder.assign(1, '/');
      bool folderExists = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      return folderExists ? DOSERR_FILE_NOT_FOUND : DOSERR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DOSERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return DOSERR_TOO_MANY_OPEN_FILES;
    case EBADF: return DOSERR_INVALID_HANDLE;
    default: return DOSERR_ACCESS_DENIED;
  }
}

}  // namespace orvanta::detail
