// progman: Program Manager of the session, as a program of its own.
//
//   progman [--root DIR]                 shows the groups; runs their items
//   progman [--root DIR] --run COMMAND   runs one command line as Program
//                                        Manager would (what the desktop
//                                        menu's entries do), then ends
//
// --root uses the session in DIR instead of the one ORVANTA_ROOT or the
// user's data folder names. Exit code 0, 1 when the command did not start,
// 2 for a wrong command line.
#include <cstdio>
#include <cstring>
#include <string>

#include "orvanta/command_line.h"
#include "orvanta/display.h"
#include "orvanta/host.h"
#include "orvanta/tasks.h"
#include "win16/win16.h"

namespace {

const orvanta::ProgramUsage kUsage{
    "progman", "progman [--root DIR] [--run COMMAND-LINE]",
    "Program Manager of the session: shows its groups and runs their items.\n\n"
    "  --root DIR          use the session in DIR instead of ORVANTA_ROOT's\n"
    "  --run COMMAND-LINE  run one command line as Program Manager would (what the\n"
    "                      desktop menu's entries do), then end\n",
    orvanta::OtherOptions::Own};

const char* WhyNot(UINT result) {
  switch (result) {
    case 2: return "the program was not found";
    case 3: return "its folder was not found";
    case 11: return "it is not a program this system can run";
    default: return "it could not be started";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const orvanta::StandardOptions standard = orvanta::ReadStandardOptions(argc, argv, kUsage);
  if (standard.exitStatus) return *standard.exitStatus;
  std::string root;
  const char* run = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
      root = argv[++i];
    } else if (std::strcmp(argv[i], "--run") == 0 && i + 1 < argc && run == nullptr) {
      run = argv[++i];
    } else {
      return orvanta::UsageError(kUsage);
    }
  }
  if (!root.empty()) orvanta::SetSessionRoot(root);
  if (run == nullptr) return orvanta::tasks::RunProgram("PROGMAN.EXE", SW_SHOWNORMAL);

  // The desktop hands the command over in UTF-8; the session speaks
  // Windows-1252.
  const std::string line = orvanta::display::Windows1252FromUtf8(run);
  const UINT result = WinExec(line.c_str(), SW_SHOWNORMAL);
  // A program of the layer runs here, as a task, until it ends.
  orvanta::tasks::EndMainTask();
  if (result >= 32) return 0;
  std::fprintf(stderr, "progman: cannot run \"%s\": %s\n", run, WhyNot(result));
  return 1;
}
