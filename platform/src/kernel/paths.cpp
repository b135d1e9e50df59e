#include "kernel/paths.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "kernel/folder_names.h"
#include "kernel/host_names.h"
#include "kernel/session.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Applies the names of `rest` to `names`; false for a malformed name
// (host names are taken as they are).
bool AppendNames(std::string_view rest, std::vector<std::string>& names, bool hostNames = false) {
  size_t i = 0;
  while (i <= rest.size()) {
    size_t end = i;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view name = rest.substr(i, end - i);
    if (name.empty() || name == ".") {
      // nothing
    } else if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else {
      for (char c : hostNames ? std::string_view() : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == ':') return false;
      names.emplace_back(name);
    }
    i = end + 1;
  }
  return true;
}

// The names of a host path below a drive's folder, each as its DOS name.
void AppendHostNames(std::string_view rest, std::vector<std::string>& names) {
  size_t i = 0;
  while (i <= rest.size()) {
    size_t end = rest.find('/', i);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view name = rest.substr(i, end - i);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(DosNameOfHost(name));
    }
    i = end + 1;
  }
}

// The spellings a name is most often found under, tried before the whole
// folder is read: as given, in capitals, in small letters, with a capital
// first letter, and capitals before small letters of the extension (the
// viewer names its files in capitals; files on Linux are mostly in small
// letters).
std::optional<std::string> LikelySpelling(const std::string& folder, const std::string& name) {
  const std::string upper = FoldDosName(name);
  std::string lower = name;
  AnsiLower(lower.data());
  std::string capital = lower;
  capital[0] = upper[0];
  std::string upperStem = upper;
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
    upperStem.replace(dot, std::string::npos, lower.substr(dot));
  const std::string* spellings[] = {&name, &upper, &lower, &capital, &upperStem};
  for (size_t i = 0; i < std::size(spellings); ++i) {
    bool tried = false;
    for (size_t j = 0; j < i; ++j) tried = tried || *spellings[j] == *spellings[i];
    if (tried) continue;
    std::string host = HostNameOfDos(*spellings[i]);
    struct stat st {};
    if (::lstat(JoinHost(folder, host).c_str(), &st) == 0) return host;
  }
  return std::nullopt;
}

}  // namespace

std::string DosPath::Text() const {
  std::string text;
  text += static_cast<char>('A' + drive);
  text += ":\\";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) text += '\\';
    text += names[i];
  }
  return text;
}

std::string UpperDos(std::string text) { return FoldDosName(text); }

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

bool IsBareFileName(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  if (std::strcmp(text, ".") == 0 || std::strcmp(text, "..") == 0) return false;
  for (const char* p = text; *p; ++p)
    if (IsSeparator(*p) || *p == ':') return false;
  return true;
}

std::optional<DosPath> ParseDosPath(const char* text) {
  if (text == nullptr) return std::nullopt;
  std::string_view path(text, ::strnlen(text, kMaxHostPath + 1));
  if (path.empty() || path.size() > kMaxHostPath) return std::nullopt;
  Session& session = CurrentSession();
  DosPath result;
  if (path[0] == '/') {
    // A POSIX absolute path names a host file: the Z: drive.
    result.drive = kDriveZ;
    AppendNames(path, result.names, true);
    return result;
  }
  if (path.size() > kMaxDosPath) return std::nullopt;
  result.drive = session.currentDrive;
  if (path.size() >= 2 && path[1] == ':') {
    char letter = AsciiUpper(path[0]);
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    result.drive = letter - 'A';
    path.remove_prefix(2);
  }
  if (path.empty() || !IsSeparator(path[0])) result.names = session.cwd[result.drive];
  if (!AppendNames(path, result.names)) return std::nullopt;
  return result;
}

std::optional<ResolvedPath> ResolvePath(const DosPath& path) {
  Session& session = CurrentSession();
  auto folder = session.drives.FolderOf(path.drive);
  if (!folder) return std::nullopt;
  ResolvedPath result;
  result.dos = path;
  result.host = *folder;
  bool found = true;  // every name so far exists on disk
  for (std::string& name : result.dos.names) {
    std::optional<std::string> hostName;
    if (found && HasAliasMark(name)) hostName = session.folderNames.Find(result.host, name);
    if (!hostName && found) hostName = LikelySpelling(result.host, name);
    if (!hostName && found) hostName = session.folderNames.Find(result.host, name);
    if (!hostName) {
      hostName = HostNameOfDos(name);
      found = false;
    }
    if (found) name = DosNameOfHost(*hostName);
    result.host = JoinHost(result.host, *hostName);
  }
  struct stat st {};
  result.exists = found && ::stat(result.host.c_str(), &st) == 0;
  return result;
}

std::optional<ResolvedPath> ResolvePath(const char* text) {
  auto path = ParseDosPath(text);
  if (!path) return std::nullopt;
  return ResolvePath(*path);
}

DosPath DosPathOfHost(const std::string& hostPath) {
  return DosPathOfHost(hostPath, CurrentSession().drives);
}

DosPath DosPathOfHost(const std::string& hostPath, const Drives& drives) {
  // A folder is also known by its path with symbolic links resolved, which
  // is how the host names its working directory.
  auto canonical = [](const std::string& path) {
    std::error_code ec;
    std::string real = std::filesystem::weakly_canonical(path, ec).string();
    return ec || real.empty() ? path : NormalHostPath(real);
  };
  const std::string given = NormalHostPath(hostPath);
  const std::string hosts[] = {given, canonical(given)};
  DosPath best;
  best.drive = kDriveZ;
  std::string_view rest = given;
  size_t bestLength = 0;
  for (int d = 0; d < kDriveZ; ++d) {
    auto mapped = drives.MappedFolder(d);
    if (!mapped) continue;
    const std::string folders[] = {*mapped, canonical(*mapped)};
    for (const std::string& folder : folders) {
      if (folder == "/" || folder.size() <= bestLength) continue;
      for (const std::string& host : hosts) {
        bool inside = host.compare(0, folder.size(), folder) == 0 &&
                      (host.size() == folder.size() || host[folder.size()] == '/');
        if (inside && folder.size() > bestLength) {
          best.drive = d;
          bestLength = folder.size();
          rest = std::string_view(host).substr(folder.size());
        }
      }
    }
  }
  AppendHostNames(rest, best.names);
  return best;
}

}  // namespace orvanta::detail
