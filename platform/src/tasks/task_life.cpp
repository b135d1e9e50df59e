// Registered programs, and the life of the tasks that run them.
#include "tasks/task_life.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "kernel/modules.h"
#include "progman/progman.h"
#include "tasks/scheduler.h"
#include "user/message_queue.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

std::string FileNameOf(const std::string& word) {
  const size_t slash = word.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? word : word.substr(slash + 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!name.empty() && name.find('.') == std::string::npos) name += ".EXE";
  return name;
}

std::vector<RegisteredProgram>& Programs() {
  // The layer's own programs are there from the start.
  static std::vector<RegisteredProgram>& programs = *new std::vector<RegisteredProgram>{
      {"PROGMAN.EXE", &progman::ProgmanWinMain, &progman::ProgmanResources()},
  };
  return programs;
}

// A program's entry, kept from throwing into the layer's thread code.
int RunEntry(tasks::ProgramEntry entry, HINSTANCE instance, HINSTANCE previous,
             std::string& arguments, UINT show) {
  try {
    return entry(instance, previous, arguments.data(), static_cast<int>(show));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "task ended by an exception: %s\n", e.what());
  } catch (...) {
    std::fputs("task ended by an exception\n", stderr);
  }
  return -1;
}

void FreeWhatTheTaskLeft(HTASK task, HINSTANCE instance) {
  DestroyWindowsOfTask(task);
  ForgetTaskQueue(task);
  FreeGdiObjectsOfTask(task);
  const bool last = IsLastModuleInstance(instance);
  FreeGlobalBlocksOfTask(task, last);
  FreeLocalBlocksOfTask(task);
  if (last) UnregisterClassesOfModule(ModuleOfInstance(instance));
  RemoveModuleInstance(instance);
}

void SplitCommandLine(const std::string& line, std::string& program, std::string& arguments) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return;
  const size_t end = line.find_first_of(" \t", start);
  program = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const size_t rest =
      end == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", end);
  if (rest != std::string::npos) arguments = line.substr(rest);
}

}  // namespace

const RegisteredProgram* FindRegisteredProgram(const std::string& word) {
  const std::string name = FileNameOf(word);
  for (const RegisteredProgram& program : Programs())
    if (program.fileName == name) return &program;
  return nullptr;
}

HINSTANCE StartProgramTask(const std::string& moduleName, tasks::ProgramEntry entry,
                           const ModuleResources* resources, const std::string& arguments,
                           UINT show) {
  HINSTANCE previous = 0;
  const HINSTANCE instance = AddModuleInstance(moduleName.c_str(), resources, &previous);
  if (instance == 0) return 0;
  const HTASK task = StartTask([=](HTASK self) {
    std::string line = arguments;
    const int code = RunEntry(entry, instance, previous, line, show);
    FreeWhatTheTaskLeft(self, instance);
    return code;
  });
  if (task == 0) {
    RemoveModuleInstance(instance);
    return 0;
  }
  return instance;
}

}  // namespace orvanta::detail

namespace orvanta::tasks {

using namespace orvanta::detail;

bool RegisterProgram(const char* fileName, ProgramEntry entry, const ModuleResources* resources) {
  if (fileName == nullptr || *fileName == '\0' || entry == nullptr) return false;
  const std::string name = FileNameOf(fileName);
  if (FindRegisteredProgram(name) != nullptr) return false;
  Programs().push_back(RegisteredProgram{name, entry, resources});
  return true;
}

int RunProgram(const char* commandLine, int show) {
  std::string program;
  std::string arguments;
  SplitCommandLine(commandLine != nullptr ? commandLine : "", program, arguments);
  const RegisteredProgram* registered = FindRegisteredProgram(program);
  if (registered == nullptr) return -1;
  HINSTANCE previous = 0;
  const HINSTANCE instance =
      AddModuleInstance(registered->fileName.c_str(), registered->resources, &previous);
  if (instance == 0) return -1;
  const int code =
      RunEntry(registered->entry, instance, previous, arguments, static_cast<UINT>(show));
  EndMainTask();
  if (IsLastModuleInstance(instance)) UnregisterClassesOfModule(ModuleOfInstance(instance));
  RemoveModuleInstance(instance);
  return code;
}

void EndMainTask() {
  if (!OnHostThread()) return;
  const HTASK me = CurrentTask();
  DestroyWindowsOfTask(me);
  ForgetTaskQueue(me);
  WaitForOtherTasksToEnd();
}

int TaskCount() { return static_cast<int>(LiveTasks().size()); }

void EndOtherTasks() {
  if (!OnHostThread() || !HasOtherTasks()) return;
  const HTASK me = CurrentTask();
  for (HTASK task : LiveTasks())
    if (task != me) QuitTask(task);
  WaitForOtherTasksToEnd();
}

}  // namespace orvanta::tasks

using namespace orvanta::detail;

HTASK GetCurrentTask() { return CurrentTask(); }
BOOL IsTask(HTASK task) { return IsLiveTask(task) ? TRUE : FALSE; }
