// PROGMAN.INI and the group files in the Windows directory.
#include "progman/group_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "kernel/host_files.h"
#include "orvanta/host.h"
#include "win16/kernel.h"

namespace orvanta::progman {
namespace {

constexpr const char* kListFile = "PROGMAN.INI";
constexpr const char* kListSection = "Groups";

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string WindowsDirectory() {
  std::array<char, 260> buffer{};
  const UINT length = GetWindowsDirectory(buffer.data(), static_cast<UINT>(buffer.size()));
  return std::string(buffer.data(), length < buffer.size() ? length : 0);
}

std::optional<std::string> WindowsFolderOnHost() {
  return orvanta::HostPathOf(WindowsDirectory().c_str());
}

// A group file's name as PROGMAN.INI may give it: a plain DOS name in the
// Windows directory, nothing that leads elsewhere.
bool IsGroupFileName(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot > 8) return false;
  if (Upper(name.substr(dot)) != ".GRP") return false;
  return std::all_of(name.begin(), name.begin() + static_cast<long>(dot), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  });
}

// Whether the Windows directory has a file of that name in any case.
bool IsTaken(const std::string& name) {
  const auto host = orvanta::HostPathOf((WindowsDirectory() + "\\" + name).c_str());
  struct stat info {};
  return host && ::lstat(host->c_str(), &info) == 0;
}

// An 8.3 name from the group's name that no other group and no file in
// the Windows directory has.
std::string NewFileName(const ProgramGroup& group, const std::vector<ProgramGroup>& all) {
  std::string base;
  for (char c : Upper(group.name)) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80)
      base += c;
    if (base.size() == 8) break;
  }
  if (base.empty()) base = "GROUP";
  auto taken = [&](const std::string& name) {
    for (const ProgramGroup& other : all)
      if (&other != &group && Upper(other.fileName) == name) return true;
    return IsTaken(name);
  };
  if (!taken(base + ".GRP")) return base + ".GRP";
  for (int n = 1; n < 10000; ++n) {
    const std::string digits = std::to_string(n);
    const std::string name = base.substr(0, 8 - digits.size()) + digits + ".GRP";
    if (!taken(name)) return name;
  }
  return std::string();
}

// The host file a group's name stands for (the existing one in any case).
std::string HostFileOf(const std::string& folder, const std::string& name) {
  const auto host = orvanta::HostPathOf((WindowsDirectory() + "\\" + name).c_str());
  return host ? *host : folder + "/" + name;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<size_t>(info.st_size) <= kMaxGroupFileBytes) {
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (got == bytes.size()) text = std::move(bytes);
  }
  ::close(fd);
  return text;
}

}  // namespace

std::vector<ProgramGroup> LoadGroups() {
  std::vector<ProgramGroup> groups;
  const auto folder = WindowsFolderOnHost();
  if (!folder) return groups;
  std::array<char, 4096> keys{};
  const int length = GetPrivateProfileString(kListSection, nullptr, "", keys.data(),
                                             static_cast<int>(keys.size()), kListFile);
  // GroupN keys in the order of N.
  std::vector<std::pair<int, std::string>> listed;
  for (const char* key = keys.data(); key < keys.data() + length && *key != '\0';
       key += std::strlen(key) + 1) {
    const std::string name = Upper(key);
    if (name.rfind("GROUP", 0) != 0) continue;
    const int number = SmallNumber(name.substr(5), -1, 32767);
    if (number < 0) continue;
    std::array<char, 64> file{};
    GetPrivateProfileString(kListSection, key, "", file.data(), static_cast<int>(file.size()),
                            kListFile);
    listed.emplace_back(number, file.data());
  }
  std::stable_sort(listed.begin(), listed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : listed) {
    const std::string& file = entry.second;
    if (!IsGroupFileName(file) || groups.size() == kMaxGroups) continue;
    const auto text = ReadSmallFile(HostFileOf(*folder, file));
    if (!text) continue;
    auto group = ParseGroupFile(*text);
    if (!group) continue;
    const bool twice = std::any_of(groups.begin(), groups.end(), [&](const ProgramGroup& g) {
      return Upper(g.name) == Upper(group->name) || Upper(g.fileName) == Upper(file);
    });
    if (twice) continue;
    group->fileName = Upper(file);
    groups.push_back(std::move(*group));
  }
  return groups;
}

bool SaveGroup(ProgramGroup& group, const std::vector<ProgramGroup>& all) {
  const auto folder = WindowsFolderOnHost();
  if (!folder) return false;
  if (group.fileName.empty()) group.fileName = NewFileName(group, all);
  if (group.fileName.empty()) return false;
  const std::string host = HostFileOf(*folder, group.fileName);
  return detail::ReplaceHostFile(host, FormatGroupFile(group));
}

void RemoveGroupFile(const ProgramGroup& group) {
  const auto folder = WindowsFolderOnHost();
  if (!folder || !IsGroupFileName(group.fileName)) return;
  ::unlink(HostFileOf(*folder, group.fileName).c_str());
}

void SaveGroupList(const std::vector<ProgramGroup>& groups) {
  WritePrivateProfileString(kListSection, nullptr, nullptr, kListFile);
  int number = 1;
  for (const ProgramGroup& group : groups) {
    if (group.fileName.empty()) continue;
    const std::string key = "Group" + std::to_string(number++);
    WritePrivateProfileString(kListSection, key.c_str(), group.fileName.c_str(), kListFile);
  }
}

}  // namespace orvanta::progman
