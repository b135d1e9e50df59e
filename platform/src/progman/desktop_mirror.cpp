// Desktop entries, directory entries and menus for the groups.
#include "progman/desktop_mirror.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kernel/host_files.h"
#include "orvanta/display.h"
#include "orvanta/host.h"
#include "progman/group_store.h"
#include "win16/kernel.h"

namespace orvanta::progman {
namespace {

constexpr const char* kSection = "orvanta.desktop";
constexpr const char* kPrefix = "orvanta-";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// An XDG base folder: the variable when it holds an absolute path,
// otherwise the one under the home folder.
std::string BaseFolder(const char* variable, const char* underHome) {
  const std::string set = Environment(variable);
  if (!set.empty() && set[0] == '/') return set;
  const std::string home = Environment("HOME");
  return home.empty() || home[0] != '/' ? std::string() : home + "/" + underHome;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates the folders of a path that are missing, private to the user.
bool MakeFolders(const std::string& path) {
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return IsFolder(path);
}

std::string Utf8(const std::string& ansi) { return orvanta::display::Utf8FromWindows1252(ansi); }

// A string value of a desktop entry.
std::string EntryString(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\\') {
      out += "\\\\";
    } else if (c == ' ' && i == 0) {
      out += "\\s";
    } else {
      out += c;
    }
  }
  return out;
}

std::string XmlText(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string EntryFileName(const std::string& group, size_t number) {
  return kPrefix + MirrorName(group) + "-" + std::to_string(number) + ".desktop";
}

std::string DefaultRoot() {
  const std::string data = BaseFolder("XDG_DATA_HOME", ".local/share");
  return data.empty() ? std::string() : data + "/orvanta";
}

// The command entries start: the setting, this program's own file when it
// is the progman command, or "progman" from the PATH.
std::string ProgmanCommand() {
  std::array<char, 1024> set{};
  GetProfileString(kSection, "Command", "", set.data(), static_cast<int>(set.size()));
  if (set[0] != '\0') return set.data();
  std::array<char, 4096> self{};
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length > 0) {
    const std::string path(self.data(), static_cast<size_t>(length));
    if (path.size() >= 8 && path.compare(path.size() - 8, 8, "/progman") == 0) return path;
  }
  return "progman";
}

// The file's text as it is now (never through a link); empty when none.
std::string CurrentText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::string();
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while (text.size() < 65536 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// Each command rewrites its group: entries that stay as they were are
// left alone.
void Write(const std::string& folder, const std::string& name, const std::string& text) {
  if (CurrentText(folder + "/" + name) != text) detail::ReplaceHostFile(folder + "/" + name, text);
}

bool MirrorWanted() {
  const int setting = static_cast<int>(GetProfileInt(kSection, "Mirror", -1));
  if (setting >= 0) return setting != 0;
  return orvanta::display::ActivePresenter() != orvanta::display::PresenterKind::Headless;
}

// Removes this group's item entries numbered above `keep`.
void RemoveEntriesAbove(const MirrorPlaces& places, const std::string& group, size_t keep) {
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(places.applications.c_str()),
                                                   ::closedir);
  if (!folder) return;
  const std::string start = kPrefix + MirrorName(group) + "-";
  std::vector<std::string> gone;
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string name = entry->d_name;
    if (name.rfind(start, 0) != 0 || name.size() <= start.size() + 8) continue;
    if (name.compare(name.size() - 8, 8, ".desktop") != 0) continue;
    const std::string digits = name.substr(start.size(), name.size() - 8 - start.size());
    if (digits.empty() || digits.size() > 6 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    if (std::stoul(digits) > keep) gone.push_back(name);
  }
  for (const std::string& name : gone) ::unlink((places.applications + "/" + name).c_str());
}

}  // namespace

std::string MirrorName(const std::string& groupName) {
  std::string out;
  for (const char c : groupName) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9')) {
      out += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "_%02X", byte);
      out += hex;
    }
  }
  return out;
}

std::string ExecValue(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += '"';
    for (const char c : word) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') line += '\\';
      line += c == '%' ? std::string("%%") : std::string(1, c);
    }
    line += '"';
  }
  // The value is a string of the entry as well: its backslashes doubled.
  std::string value;
  for (const char c : line) value += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return value;
}

std::optional<MirrorPlaces> MirrorPlacesOfSession() {
  if (!MirrorWanted()) return std::nullopt;
  const std::string data = BaseFolder("XDG_DATA_HOME", ".local/share");
  const std::string config = BaseFolder("XDG_CONFIG_HOME", ".config");
  if (data.empty() || config.empty()) return std::nullopt;
  MirrorPlaces places{data + "/applications", data + "/desktop-directories",
                      config + "/menus/applications-merged", ProgmanCommand(), std::string()};
  const std::string root = orvanta::SessionRoot();
  if (root != DefaultRoot()) places.root = root;
  return places;
}

void MirrorGroup(const MirrorPlaces& places, const ProgramGroup& group) {
  if (!MakeFolders(places.applications) || !MakeFolders(places.directories) ||
      !MakeFolders(places.menus))
    return;
  const std::string mirrorName = kPrefix + MirrorName(group.name);
  std::string menu =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
      "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" +
      XmlText(Utf8(group.name)) + "</Name>\n    <Directory>" + mirrorName +
      ".directory</Directory>\n    <Include>\n";
  for (size_t i = 0; i < group.items.size(); ++i) {
    const ProgramItem& item = group.items[i];
    std::vector<std::string> words{places.command};
    if (!places.root.empty()) words.insert(words.end(), {"--root", places.root});
    words.insert(words.end(), {"--run", Utf8(item.command)});
    const std::string entry =
        "[Desktop Entry]\nType=Application\nName=" + EntryString(Utf8(item.title)) +
        "\nExec=" + ExecValue(words) + "\nIcon=application-x-executable\nTerminal=false\n";
    const std::string file = EntryFileName(group.name, i + 1);
    Write(places.applications, file, entry);
    menu += "      <Filename>" + file + "</Filename>\n";
  }
  menu += "    </Include>\n  </Menu>\n</Menu>\n";
  RemoveEntriesAbove(places, group.name, group.items.size());
  detail::ReplaceHostFile(
      places.directories + "/" + mirrorName + ".directory",
      "[Desktop Entry]\nType=Directory\nName=" + EntryString(Utf8(group.name)) + "\nIcon=folder\n");
  Write(places.menus, mirrorName + ".menu", menu);
}

void RemoveGroupMirror(const MirrorPlaces& places, const ProgramGroup& group) {
  const std::string mirrorName = kPrefix + MirrorName(group.name);
  RemoveEntriesAbove(places, group.name, 0);
  ::unlink((places.directories + "/" + mirrorName + ".directory").c_str());
  ::unlink((places.menus + "/" + mirrorName + ".menu").c_str());
}

}  // namespace orvanta::progman
