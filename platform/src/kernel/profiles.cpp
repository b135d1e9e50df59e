// The profile functions: GetPrivateProfileString and friends, and their
// WIN.INI forms.
#include "kernel/profiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "kernel/host_files.h"
#include "kernel/open_file.h"
#include "kernel/paths.h"
#include "kernel/session.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

constexpr char kWinIni[] = "WIN.INI";

// Copies a list of names, each ended by a NUL and the list by one more;
// a list too long is cut and still ends in two NULs.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list += '\0';
  }
  if (static_cast<size_t>(size) >= list.size() + 1) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    if (list.empty() && size >= 2) buffer[1] = '\0';
    return static_cast<int>(list.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), static_cast<size_t>(size - 2));
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

WinIniReadHook& ReadHook() {
  static WinIniReadHook hook = nullptr;
  return hook;
}

int CopyText(const std::string& text, LPSTR buffer, int size) {
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

bool HasLineBreak(const char* text) {
  return text != nullptr && std::strpbrk(text, "\r\n") != nullptr;
}

// Names that would not read back as themselves are refused.
bool WritableNames(LPCSTR section, LPCSTR key, LPCSTR text) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(text)) return false;
  if (std::strchr(section, ']') != nullptr) return false;
  if (key != nullptr) {
    if (std::strchr(key, '=') != nullptr || key[0] == ';' || key[0] == '[') return false;
    std::string trimmed = key;
    if (trimmed.find_first_not_of(" \t") == std::string::npos) return false;
  }
  return true;
}

std::string Trimmed(const char* text) {
  std::string s = text;
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::string> ProfileHostPath(const char* fileName) {
  if (fileName == nullptr || *fileName == '\0') return std::nullopt;
  std::optional<ResolvedPath> resolved;
  if (IsBareFileName(fileName))
    resolved = ResolvePath(DosPath{kDriveC, {"WINDOWS", fileName}});
  else
    resolved = ResolvePath(fileName);
  if (!resolved || resolved->dos.names.empty()) return std::nullopt;
  return resolved->host;
}

std::optional<ProfileDocument> ReadProfile(const std::string& hostPath) {
  HostOpenResult opened = OpenHostFile(hostPath, HostAccess::Read);
  if (!opened.file.valid()) {
    if (opened.error == ENOENT) return ProfileDocument{};
    return std::nullopt;
  }
  std::string bytes;
  char chunk[16384];
  for (;;) {
    ssize_t got = ::read(opened.file.fd(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  return ProfileDocument::Parse(bytes);
}

void SetWinIniReadHook(WinIniReadHook hook) { ReadHook() = hook; }

bool WriteProfile(const std::string& hostPath, const ProfileDocument& document) {
  return ReplaceHostFile(hostPath, document.Serialize());
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size,
                            LPCSTR fileName) {
  if (buffer == nullptr || size <= 0) return 0;
  auto host = ProfileHostPath(fileName);
  ProfileDocument doc = host ? ReadProfile(*host).value_or(ProfileDocument{}) : ProfileDocument{};
  if (section == nullptr) return CopyList(doc.Sections(), buffer, size);
  if (key == nullptr)
    return CopyList(doc.Keys(section).value_or(std::vector<std::string>{}), buffer, size);
  if (auto value = doc.Value(section, key)) return CopyText(*value, buffer, size);
  return CopyText(defaultText ? defaultText : "", buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
  auto host = ProfileHostPath(fileName);
  if (!host || section == nullptr || key == nullptr) return static_cast<UINT>(defaultValue);
  auto value = ReadProfile(*host).value_or(ProfileDocument{}).Value(section, key);
  if (!value || value->empty()) return static_cast<UINT>(defaultValue);
  // Leading decimal digits, as a 16-bit number; anything else reads as 0.
  UINT number = 0;
  for (char c : *value) {
    if (c < '0' || c > '9') break;
    number = static_cast<UINT>(number * 10 + static_cast<UINT>(c - '0'));
  }
  return number;
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR fileName) {
  if (section == nullptr) return key == nullptr && text == nullptr;  // a flush: nothing cached
  auto host = ProfileHostPath(fileName);
  if (!host || !WritableNames(section, key, text)) return FALSE;
  // A file that is there but cannot be read is never replaced.
  std::optional<ProfileDocument> read = ReadProfile(*host);
  if (!read) return FALSE;
  ProfileDocument& doc = *read;
  bool changed;
  if (key == nullptr)
    changed = doc.DeleteSection(section);
  else if (text == nullptr)
    changed = doc.DeleteKey(section, Trimmed(key));
  else
    changed = doc.SetValue(section, Trimmed(key), text);
  if (!changed) {
    // Nothing to change; a missing file is still created for a new value.
    struct stat st {};
    if (key == nullptr || text == nullptr || ::stat(host->c_str(), &st) == 0) return TRUE;
  }
  return WriteProfile(*host, doc) ? TRUE : FALSE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size) {
  if (WinIniReadHook hook = ReadHook()) hook(section, key);
  return GetPrivateProfileString(section, key, defaultText, buffer, size, kWinIni);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
  return GetPrivateProfileInt(section, key, defaultValue, kWinIni);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR text) {
  return WritePrivateProfileString(section, key, text, kWinIni);
}
