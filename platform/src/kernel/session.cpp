#include "kernel/session.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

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

// drive_c with the Windows and System directories, TEMP and WIN.INI; an
// existing WIN.INI is never touched.
void PrepareDriveC(const std::string& root) {
  std::error_code ec;
  const fs::path driveC = fs::path(root) / "drive_c";
  fs::create_directories(driveC / "WINDOWS" / "SYSTEM", ec);
  fs::create_directories(driveC / "TEMP", ec);
  const fs::path winIni = driveC / "WINDOWS" / "WIN.INI";
  if (fs::exists(winIni, ec)) return;
  // Written aside, then linked into place: another process starting a
  // session on the same root never sees half a file, and a WIN.INI that
  // appeared meanwhile is kept.
  std::string temp = (driveC / "WINDOWS" / ".WIN.INI.XXXXXX").string();
  HostFile file(::mkstemp(temp.data()));
  if (!file.valid()) return;
  bool written = ::fchmod(file.fd(), 0644) == 0 &&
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
  PrepareDriveC(root);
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
