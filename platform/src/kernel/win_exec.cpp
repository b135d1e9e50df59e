// WinExec: a program of the layer (PROGMAN.EXE) starts as a task of the
// session; a program the session's settings name ([orvanta.programs] in
// WIN.INI) runs as that host program; NOTEPAD.EXE and WRITE.EXE open their
// file in the host's own editor or viewer; a program file that holds an
// executable of this host (a suite program an installer copied) runs as
// it is, in the folder that holds it. Host programs are started directly,
// never through a shell, so the command line reaches them as plain words.
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kernel/host_names.h"
#include "orvanta/display.h"
#include "orvanta/host.h"
#include "orvanta/testing.h"
#include "tasks/scheduler.h"
#include "tasks/task_life.h"
#include "win16/kernel.h"

extern char** environ;

namespace {

constexpr UINT kOutOfMemory = 0;
constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kInvalidExe = 11;

constexpr const char* kProgramsSection = "orvanta.programs";

// Settings of the parent that would make a child do the parent's work.
constexpr const char* kNotInherited[] = {"ORVANTA_ROOT=", "ORVANTA_SCRIPT=", "ORVANTA_SNAPSHOT="};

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

// The text after the first word, without the blanks before it.
std::string ArgumentsOf(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  const size_t end = line.find_first_of(" \t", start);
  if (end == std::string::npos) return std::string();
  const size_t rest = line.find_first_not_of(" \t", end);
  return rest == std::string::npos ? std::string() : line.substr(rest);
}

bool HasFolder(const std::string& program) {
  return program.find_first_of("\\/:") != std::string::npos;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The program's file name in capitals, with ".EXE" when it has no extension.
std::string ProgramFileName(const std::string& program) {
  const size_t slash = program.find_last_of("\\/:");
  std::string name = Upper(slash == std::string::npos ? program : program.substr(slash + 1));
  if (name.find('.') == std::string::npos) name += ".EXE";
  return name;
}

std::string WindowsDirectory() {
  std::array<char, 260> buffer{};
  const UINT length = GetWindowsDirectory(buffer.data(), static_cast<UINT>(buffer.size()));
  return std::string(buffer.data(), length < buffer.size() ? length : 0);
}

// Whether a program named with a folder names it in the Windows directory,
// where the programs of Windows itself live.
bool InWindowsDirectory(const std::string& program) {
  if (!HasFolder(program)) return true;
  const size_t slash = program.find_last_of("\\/:");
  const auto folder = orvanta::HostPathOf(program.substr(0, slash + 1).c_str());
  const auto windows = orvanta::HostPathOf(WindowsDirectory().c_str());
  struct stat a {};
  struct stat b {};
  return folder && windows && ::stat(folder->c_str(), &a) == 0 &&
         ::stat(windows->c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsRegularFile(const std::string& hostPath) {
  struct stat info {};
  return ::stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The program file a DOS name stands for: as given, with ".EXE" when it has
// no extension, and a bare name looked for in the current directory, then
// the Windows directory and its SYSTEM folder.
std::optional<std::string> FindProgramFile(const std::string& program) {
  std::vector<std::string> names{program};
  const size_t slash = program.find_last_of("\\/:");
  const std::string file = slash == std::string::npos ? program : program.substr(slash + 1);
  if (file.find('.') == std::string::npos) names.insert(names.begin(), program + ".EXE");
  std::vector<std::string> candidates;
  for (const std::string& name : names) {
    candidates.push_back(name);
    if (!HasFolder(program)) {
      candidates.push_back(WindowsDirectory() + "\\" + name);
      candidates.push_back(WindowsDirectory() + "\\SYSTEM\\" + name);
    }
  }
  for (const std::string& candidate : candidates) {
    const auto host = orvanta::HostPathOf(candidate.c_str());
    if (host && IsRegularFile(*host)) return host;
  }
  return std::nullopt;
}

// Why a program cannot be found: its folder is missing, or only the file.
UINT NotFoundError(const std::string& program) {
  const size_t slash = program.find_last_of("\\/:");
  if (slash != std::string::npos) {
    const auto hostFolder = orvanta::HostPathOf(program.substr(0, slash + 1).c_str());
    struct stat info {};
    if (!hostFolder || ::stat(hostFolder->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      return kPathNotFound;
  }
  return kFileNotFound;
}

// A program of this host: an executable file that starts as ELF or as a
// script with its interpreter named.
bool IsHostExecutable(const std::string& hostPath) {
  if (!IsRegularFile(hostPath) || ::access(hostPath.c_str(), X_OK) != 0) return false;
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  std::array<char, 4> head{};
  const ssize_t got = ::read(fd, head.data(), head.size());
  ::close(fd);
  if (got >= 4 && std::memcmp(head.data(),
                              "\x7f"
                              "ELF",
                              4) == 0)
    return true;
  return got >= 2 && head[0] == '#' && head[1] == '!';
}

// Windows runs a program file by what it holds; the host wants its execute
// bit, which a file a Windows program copied (0600, as the session makes
// every file) does not have. So an ELF program of the user's own on one of
// the session's drives is given leave to run by its owner the first time
// it is run. Nothing else is: not a script, whose "#!" any text may begin
// with, nor a file on Z:, the host's own files, whose bits are the host's
// business.
void LetInstalledProgramRun(const std::string& hostPath) {
  if (orvanta::DosPathOf(hostPath).rfind("Z:", 0) == 0) return;
  const int fd =
      ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return;
  struct stat info {};
  std::array<char, 4> head{};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
      (info.st_mode & S_IXUSR) == 0 && ::read(fd, head.data(), head.size()) == 4 &&
      std::memcmp(head.data(),
                  "\x7f"
                  "ELF",
                  4) == 0)
    ::fchmod(fd, (info.st_mode & 07777) | S_IXUSR);
  ::close(fd);
}

bool Exists(const std::string& hostPath) {
  struct stat info {};
  return ::stat(hostPath.c_str(), &info) == 0;
}

// A word of the command line as a host program takes it: a DOS path (one
// with a drive or a backslash, or a name that is there) as its host path,
// which the suite's programs turn back into the same DOS name, aliases
// included; any other word as its text in UTF-8. Options ("/P", "-x") and
// POSIX paths are host words already.
std::string HostWord(const std::string& word) {
  const bool option = word[0] == '/' || word[0] == '-';
  if (!option) {
    const bool dosPath = word.find_first_of(":\\") != std::string::npos;
    if (const auto host = orvanta::HostPathOf(word.c_str()); host && (dosPath || Exists(*host)))
      return *host;
  }
  return orvanta::detail::HostNameOfDos(word);
}

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    bool kept = true;
    for (const char* name : kNotInherited)
      if (std::strncmp(*entry, name, std::strlen(name)) == 0) kept = false;
    if (kept) env.emplace_back(*entry);
  }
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

enum class Spawn { Started, NotFound, NoMemory, Failed };

// Runs a host program with these words (the first is the program as the
// child sees it); `search` looks the program up in PATH. A `folder` is the
// child's working folder; without one it keeps this process's.
Spawn SpawnHostProgram(const std::string& program, std::vector<std::string> words, bool search,
                       const std::string& folder = std::string()) {
  std::vector<char*> argv = Pointers(words);
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> envp = Pointers(env);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t child = 0;
  const int error =
      search ? ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data())
             : ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  if (error == ENOENT) return Spawn::NotFound;
  if (error == ENOMEM) return Spawn::NoMemory;
  if (error != 0) return Spawn::Failed;
  // The program runs on its own; someone must collect it when it ends.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return Spawn::Started;
}

UINT ResultOf(Spawn spawn) {
  switch (spawn) {
    case Spawn::Started: return NextInstanceNumber();
    case Spawn::NotFound: return kFileNotFound;
    case Spawn::NoMemory: return kOutOfMemory;
    case Spawn::Failed: break;
  }
  return kInvalidExe;
}

struct StartedRecords {
  std::mutex lock;  // the waitpid threads never touch it, tests may read it anywhere
  std::vector<orvanta::testing::ProgramStartRecord> records;
};

StartedRecords& Started() {
  static StartedRecords& started = *new StartedRecords;
  return started;
}

bool HeadlessSession() {
  bool headless = false;
  orvanta::detail::RunOnHostThread([&headless] {
    headless = orvanta::display::ActivePresenter() == orvanta::display::PresenterKind::Headless;
  });
  return headless;
}

// Notepad and Write: a headless session notes what would have been opened;
// otherwise the host opens the document with the program it chose for it.
UINT OpenInHostEditor(const std::string& fileName, const std::vector<std::string>& arguments) {
  if (HeadlessSession()) {
    StartedRecords& started = Started();
    std::lock_guard<std::mutex> hold(started.lock);
    started.records.push_back({fileName, arguments});
    return NextInstanceNumber();
  }
  // Without a document the host has nothing to open.
  if (arguments.empty()) return kFileNotFound;
  const auto document = orvanta::HostPathOf(arguments.front().c_str());
  if (!document) return NotFoundError(arguments.front());
  return ResultOf(SpawnHostProgram("xdg-open", {"xdg-open", *document}, true));
}

bool IsHostEditorProgram(const std::string& program) {
  const std::string name = ProgramFileName(program);
  return (name == "NOTEPAD.EXE" || name == "WRITE.EXE") && InWindowsDirectory(program);
}

}  // namespace

namespace orvanta::testing {

std::vector<ProgramStartRecord> StartedPrograms() {
  StartedRecords& started = Started();
  std::lock_guard<std::mutex> hold(started.lock);
  return started.records;
}

void ClearStartedPrograms() {
  StartedRecords& started = Started();
  std::lock_guard<std::mutex> hold(started.lock);
  started.records.clear();
}

}  // namespace orvanta::testing

UINT WinExec(LPCSTR commandLine, UINT show) {
  if (commandLine == nullptr) return kFileNotFound;
  std::vector<std::string> words = SplitWords(commandLine);
  if (words.empty()) return kFileNotFound;
  const std::string program = words.front();
  const std::string key = ProgramFileName(program);

  if (const auto* registered = orvanta::detail::FindRegisteredProgram(program);
      registered != nullptr && InWindowsDirectory(program)) {
    const HINSTANCE instance =
        orvanta::detail::StartProgramTask(registered->fileName, registered->entry,
                                          registered->resources, ArgumentsOf(commandLine), show);
    return instance != 0 ? instance : kOutOfMemory;
  }

  std::array<char, 1024> hostProgram{};
  const int length = GetProfileString(kProgramsSection, key.c_str(), "", hostProgram.data(),
                                      static_cast<int>(hostProgram.size()));
  if (length > 0) {
    // WIN.INI is the session's text: the setting is a POSIX or DOS path
    // in Windows-1252.
    const auto found = orvanta::HostPathOf(hostProgram.data());
    if (!found) return kFileNotFound;
    const std::string& path = *found;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return kFileNotFound;
    if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0) return kInvalidExe;
    words.front() = path;
    for (size_t i = 1; i < words.size(); ++i) words[i] = HostWord(words[i]);
    return ResultOf(SpawnHostProgram(path, words, false));
  }

  if (IsHostEditorProgram(program))
    return OpenInHostEditor(key, std::vector<std::string>(words.begin() + 1, words.end()));

  const auto file = FindProgramFile(program);
  if (!file) return NotFoundError(program);
  LetInstalledProgramRun(*file);
  if (!IsHostExecutable(*file)) return kInvalidExe;
  words.front() = *file;
  for (size_t i = 1; i < words.size(); ++i) words[i] = HostWord(words[i]);
  // As Windows started a program: in the folder of its file (an installer
  // run from its disk finds its files there).
  return ResultOf(
      SpawnHostProgram(*file, words, false, file->substr(0, file->find_last_of('/') + 1)));
}
