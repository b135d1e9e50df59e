// WinExec: a program of the layer (PROGMAN.EXE) starts as a task of the
// session; a program named by its DOS name runs as a host program the
// session's settings name for it ([orvanta.programs] in WIN.INI). It is
// started directly, never through a shell, so its command line reaches it
// as plain words.
#include <errno.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/host.h"
#include "tasks/task_life.h"
#include "win16/kernel.h"

extern char** environ;

namespace {

constexpr UINT kOutOfMemory = 0;
constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kInvalidExe = 11;

constexpr const char* kProgramsSection = "orvanta.programs";

// The text after the first word, without the blanks before it.
std::string ArgumentsOf(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  const size_t end = line.find_first_of(" \t", start);
  if (end == std::string::npos) return std::string();
  const size_t rest = line.find_first_not_of(" \t", end);
  return rest == std::string::npos ? std::string() : line.substr(rest);
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// The program's file name in capitals, with ".EXE" when it has no extension.
std::string ProgramFileName(const std::string& program) {
  const size_t slash = program.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.find('.') == std::string::npos) name += ".EXE";
  return name;
}

// Why a program named with a path cannot run: its folder is missing, or it
// is a file that is not a host program of the session.
UINT ErrorForDosPath(const std::string& program) {
  const size_t slash = program.find_last_of("\\/:");
  if (slash != std::string::npos) {
    const std::string folder = program.substr(0, slash + 1);
    const auto hostFolder = orvanta::HostPathOf(folder.c_str());
    struct stat info {};
    if (!hostFolder || ::stat(hostFolder->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      return kPathNotFound;
  }
  const auto hostFile = orvanta::HostPathOf(program.c_str());
  struct stat info {};
  if (hostFile && ::stat(hostFile->c_str(), &info) == 0) return kInvalidExe;
  return kFileNotFound;
}

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    if (std::strncmp(*entry, "ORVANTA_ROOT=", 13) != 0) env.emplace_back(*entry);
  env.push_back("ORVANTA_ROOT=" + orvanta::SessionRoot());
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

UINT NextInstanceNumber() {
  static UINT next = 0x0100;
  const UINT number = next;
  next = next >= 0xFF00 ? 0x0100 : next + 0x10;
  return number;
}

}  // namespace

UINT WinExec(LPCSTR commandLine, UINT show) {
  if (commandLine == nullptr) return kFileNotFound;
  std::vector<std::string> words = SplitWords(commandLine);
  if (words.empty()) return kFileNotFound;

  const std::string program = words.front();
  const std::string key = ProgramFileName(program);
  if (program.find_first_of("\\/:") == std::string::npos) {
    if (const auto* registered = orvanta::detail::FindRegisteredProgram(program)) {
      const HINSTANCE instance =
          orvanta::detail::StartProgramTask(registered->fileName, registered->entry,
                                            registered->resources, ArgumentsOf(commandLine), show);
      return instance != 0 ? instance : kOutOfMemory;
    }
  }
  std::array<char, 1024> hostProgram{};
  const int length = GetProfileString(kProgramsSection, key.c_str(), "", hostProgram.data(),
                                      static_cast<int>(hostProgram.size()));
  if (length <= 0) return ErrorForDosPath(program);

  const std::string path(hostProgram.data(), static_cast<size_t>(length));
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return kFileNotFound;
  if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0) return kInvalidExe;

  words.front() = path;
  std::vector<char*> argv = Pointers(words);
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> envp = Pointers(env);

  pid_t child = 0;
  const int error = ::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), envp.data());
  if (error == ENOMEM) return kOutOfMemory;
  if (error != 0) return kInvalidExe;

  // The program runs on its own; someone must collect it when it ends.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return NextInstanceNumber();
}
