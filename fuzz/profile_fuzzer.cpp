// The profile reader on arbitrary INI files, as a user or another program
// may have left WIN.INI or the suite's INI files: every section and key it
// lists reads back, a list cut by a small buffer still ends in two NULs,
// and a key written reads back with every section still there.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvanta/host.h"
#include "win16/kernel.h"

namespace {

constexpr char kFile[] = "FUZZ.INI";
constexpr int kListSize = 4096;
constexpr size_t kMostChecked = 16;  // sections, and keys of each, read back

std::string& SessionDirectory() {
  static std::string directory;
  return directory;
}

void StartSession() {
  std::string& directory = SessionDirectory();
  if (!directory.empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/inifuzzXXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  directory = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(SessionDirectory(), ignored);
  });
  orvanta::SetSessionRoot(directory);
}

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// The names of a list of NUL-ended names; `complete` when it was not cut.
std::vector<std::string> Names(const char* list, int length, bool& complete) {
  complete = length < kListSize - 2;
  std::vector<std::string> names;
  for (int i = 0; i < length;) {
    const std::string name(list + i);
    names.push_back(name);
    i += static_cast<int>(name.size()) + 1;
  }
  if (!complete && !names.empty()) names.pop_back();  // perhaps cut short
  return names;
}

std::vector<std::string> List(const char* section, bool& complete) {
  std::vector<char> list(kListSize, '\x55');
  const int length = GetPrivateProfileString(section, nullptr, "", list.data(), kListSize, kFile);
  Check(length >= 0 && length <= kListSize - 2);
  // Each name ends in a NUL and the list in one more.
  const auto end = static_cast<size_t>(length);
  Check(list[end] == '\0' && list[end == 0 ? 1 : end - 1] == '\0');
  return Names(list.data(), length, complete);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartSession();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(SessionDirectory() + "/drive_c/WINDOWS/" + kFile,
                      std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // Names with a NUL inside cannot be asked for by name.
  const bool askable = bytes.find('\0') == std::string::npos;

  char tiny[2] = {'x', 'x'};
  GetPrivateProfileString(nullptr, nullptr, "", tiny, sizeof tiny, kFile);
  Check(tiny[0] == '\0' && tiny[1] == '\0');

  bool complete = false;
  const std::vector<std::string> sections = List(nullptr, complete);
  for (size_t s = 0; s < sections.size() && s < kMostChecked; ++s) {
    bool keysComplete = false;
    const std::vector<std::string> keys = List(sections[s].c_str(), keysComplete);
    for (size_t k = 0; k < keys.size() && k < kMostChecked; ++k) {
      char value[256];
      const int length = GetPrivateProfileString(sections[s].c_str(), keys[k].c_str(), "\n", value,
                                                 sizeof value, kFile);
      Check(length >= 0 && length < static_cast<int>(sizeof value) && value[length] == '\0');
      if (askable) Check(std::strcmp(value, "\n") != 0);  // a listed key is there
      GetPrivateProfileInt(sections[s].c_str(), keys[k].c_str(), 0, kFile);
    }
  }

  Check(WritePrivateProfileString("Fuzz Section", "Fuzz Key", "written", kFile));
  char value[16];
  GetPrivateProfileString("Fuzz Section", "Fuzz Key", "", value, sizeof value, kFile);
  Check(std::strcmp(value, "written") == 0);
  if (askable && complete) {
    bool stillComplete = false;
    const std::vector<std::string> after = List(nullptr, stillComplete);
    for (const std::string& section : sections) {
      bool kept = false;
      for (const std::string& name : after) kept = kept || name == section;
      Check(kept || !stillComplete);
    }
  }
  Check(WritePrivateProfileString("Fuzz Section", "Fuzz Key", nullptr, kFile));
  GetPrivateProfileString("Fuzz Section", "Fuzz Key", "gone", value, sizeof value, kFile);
  Check(std::strcmp(value, "gone") == 0);
  return 0;
}
