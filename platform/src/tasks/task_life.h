// A task's start and end: the module instance it runs as, and what the
// components free when it ends.
#pragma once

#include <string>

#include "orvanta/tasks.h"
#include "win16/types.h"

namespace orvanta::detail {

// Starts a registered program as a task with the rest of its command line;
// its instance handle, or 0 when no task can be made.
HINSTANCE StartProgramTask(const std::string& moduleName, tasks::ProgramEntry entry,
                           const ModuleResources* resources, const std::string& arguments,
                           UINT show);

// The registered program a WinExec command's first word names (a bare
// file name, any case, ".EXE" optional); nullptr when none.
struct RegisteredProgram {
  std::string fileName;  // upper case, "PROGMAN.EXE"
  tasks::ProgramEntry entry = nullptr;
  const ModuleResources* resources = nullptr;
};
const RegisteredProgram* FindRegisteredProgram(const std::string& word);

// What each component frees when a task ends.
void DestroyWindowsOfTask(HTASK task);                    // the task's windows
void FreeGlobalBlocksOfTask(HTASK task, bool sharedToo);  // its global memory
void FreeLocalBlocksOfTask(HTASK task);                   // its local heap
void FreeGdiObjectsOfTask(HTASK task);                    // its DCs and GDI objects
void UnregisterClassesOfModule(HMODULE module);           // a module's classes

}  // namespace orvanta::detail
