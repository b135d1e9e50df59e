// Programs of the layer that run as tasks of one session: WinExec starts
// a registered program (Program Manager is one) beside the program that
// asked, on the same desktop, each with its own queue and loop.
#pragma once

#include "orvanta/api.h"
#include "win16/resources.h"

namespace orvanta::tasks {

using ProgramEntry = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

// Makes a program known under its file name ("PROGMAN.EXE"): WinExec of
// that name starts it as a task. False when the name is taken or empty.
ORVANTA_API bool RegisterProgram(const char* fileName, ProgramEntry entry,
                                 const ModuleResources* resources);

// Runs a registered program on this thread as the session's first task
// (the command line names it first, its arguments after) and returns its
// exit code once it and every task of the session have ended; -1 when no
// program has that name.
ORVANTA_API int RunProgram(const char* commandLine, int show);

// The program on the session's first thread is done: its windows and
// timers go, and the call returns once every other task has ended. A host
// program that may have started tasks calls it before it returns.
ORVANTA_API void EndMainTask();

// The tasks running now, the first thread's program among them.
ORVANTA_API int TaskCount();

// For tests: every other task is told to quit, and the call returns when
// they have ended.
ORVANTA_API void EndOtherTasks();

}  // namespace orvanta::tasks
