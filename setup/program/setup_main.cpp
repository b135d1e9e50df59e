// The installer on the host: started in the folder of its disk (or as
// A:\SETUP.EXE), it installs the suite into the session of ORVANTA_ROOT.
#include "orvanta/command_line.h"
#include "orvanta/host.h"
#include "orvanta/tasks.h"
#include "setup/src/session_lock.h"
#include "setup/src/setup_program.h"

namespace {

const orvanta::ProgramUsage kUsage{
    "setup", "setup",
    "Installs the Orvanta fax suite from the disk in the current folder (the disk's\n"
    "SETUP.EXE, or A:\\SETUP.EXE): asks for the installation directory, expands the\n"
    "suite's files into it, writes its settings and makes its Program Manager group.\n\n",
    orvanta::OtherOptions::Refused};

}  // namespace

int main(int argc, char** argv) {
  const orvanta::StandardOptions options = orvanta::ReadStandardOptions(argc, argv, kUsage);
  if (options.exitStatus) return *options.exitStatus;
  SetupSessionLock lock;
  if (lock.Take(orvanta::SessionRoot()) == SetupSessionLock::Result::HeldByAnother) return 0;
  const HINSTANCE instance = RegisterSetupModule();
  char commandLine[] = "";
  const int status = SetupWinMain(instance, 0, commandLine, SW_SHOWNORMAL);
  // Program Manager, started for the group, goes on as a task until the
  // person closes it.
  orvanta::tasks::EndMainTask();
  UnregisterModule(instance);
  return status;
}
