// Copying the distribution files into the installation directory, and
// moving the ones that belong elsewhere.
#include <string>

#include "file_table.h"
#include "install_steps.h"
#include "setup_ids.h"
#include "setup_program.h"
#include "setup_state.h"

namespace {

// The driver's names in WIN.INI.
constexpr char kDriverName[] = "Zelta Telecom T.611 Fax Driver";
constexpr char kDriverSection[] = "T.611 Fax Driver,LPT1";

// A directory as the paths are built from it: a root loses its backslash.
std::string WithoutRootBackslash(std::string directory) {
  if (directory.size() == 3 && directory[1] == ':' && directory[2] == '\\') directory.pop_back();
  return directory;
}

void CloseCopyFiles() {
  SetupState& state = g_SetupState;
  if (state.target >= 0) LZClose(state.target);
  if (state.source >= 0) LZClose(state.source);
  state.source = HFILE_ERROR;
  state.target = HFILE_ERROR;
}

enum class Copied { Done, Failed };

// Expands (or copies unchanged) one file into a new one. The target is
// made only once the source is open, so a file missing on the disk leaves
// what is installed as it was; a copy that fails half way (a full disk, a
// corrupt file) leaves no part of the target behind.
Copied CopyOneFile(const std::string& from, const std::string& to) {
  SetupState& state = g_SetupState;
  OFSTRUCT sourceInfo{};
  OFSTRUCT targetInfo{};
  state.source = LZOpenFile(from.c_str(), &sourceInfo, OF_READ);
  if (state.source >= 0) state.target = LZOpenFile(to.c_str(), &targetInfo, OF_CREATE);
  if (state.source < 0 || state.target < 0) {
    CloseCopyFiles();
    return Copied::Failed;
  }
  const LONG copied = CopyLZFile(state.source, state.target);
  CloseCopyFiles();
  if (copied < 0) {
    _unlink(to.c_str());
    return Copied::Failed;
  }
  return Copied::Done;
}

// Copies a file of the installation directory into another one, then
// removes it: false when the installation stops.
bool MoveFile(const char* name, const std::string& folder) {
  const std::string from = Join(g_SetupState.installDirectory, name);
  if (CopyOneFile(from, Join(folder, name)) == Copied::Failed) {
    FailInstallation(g_SetupState.mainWindow);
    return false;
  }
  _unlink(from.c_str());
  return true;
}

void WriteSetting(const char* section, const char* key, const std::string& value,
                  const std::string& file) {
  WritePrivateProfileString(section, key, value.c_str(), file.c_str());
}

}  // namespace

std::string Join(const std::string& folder, const char* name) { return folder + "\\" + name; }

std::string WorkDirectory() { return Join(g_SetupState.installDirectory, "WORK"); }
std::string DvpDirectory() { return Join(g_SetupState.installDirectory, "DVP"); }

std::string WindowsDirectory() {
  char buffer[260] = "";
  GetWindowsDirectory(buffer, sizeof buffer);
  return WithoutRootBackslash(buffer);
}

void FailInstallation(HWND owner) {
  MessageBox(owner, "INSTALLATION FAILED", "ORVANTA", MB_OK | MB_ICONSTOP);
  if (g_SetupState.lzStarted) LZDone();
  g_SetupState.lzStarted = false;
  PostMessage(g_SetupState.mainWindow, WM_CLOSE, 0, 0);
}

UINT PrepareCopy() {
  SetupState& state = g_SetupState;
  char current[260] = "";
  if (_getcwd(current, sizeof current) == nullptr) current[0] = '\0';
  state.sourceDirectory = WithoutRootBackslash(current);
  if (LZStart() == LZERROR_GLOBALLOC) {
    MessageBeep(0);
    // The box first: a close posted before it would end the program
    // while the box is still up.
    FailInstallation(0);
    return 0;
  }
  state.lzStarted = true;
  state.progressDialog = CreateDialog(state.instance, MAKEINTRESOURCE(IDD_INSTALL2),
                                      state.mainWindow, INSTALL2DLGPROC);
  ShowProgress(nullptr, "Copy:");
  state.row = 0;
  return STEP_COPY_ROW;
}

UINT CopyNextRow() {
  SetupState& state = g_SetupState;
  if (state.row >= kDistributionFileCount) {
    state.row = 0;
    return STEP_COMAPP_INI;
  }
  const DistributionFile& file = kDistributionFiles[state.row];
  ShowProgress(file.installedName, nullptr);
  if (CopyOneFile(Join(state.sourceDirectory, file.compressedName),
                  Join(state.installDirectory, file.installedName)) == Copied::Failed) {
    FailInstallation(state.mainWindow);
    return 0;
  }
  ++state.row;
  return STEP_COPY_ROW;
}

UINT InstallComappIni() {
  ShowProgress("COMAPP.INI", "Install:");
  const std::string windows = WindowsDirectory();
  if (!MoveFile("COMAPP.INI", windows)) return 0;
  ShowProgress(nullptr, "Update:");
  const std::string ini = Join(windows, "COMAPP.INI");
  const std::string& install = g_SetupState.installDirectory;
  WriteSetting("PARAMETERS", "DEFAULTDIR", WorkDirectory(), ini);
  WriteSetting("PARAMETERS", "MAINDIRECTORY", install, ini);
  WriteSetting("CONTROLLER", "VIEWPROGRAM", Join(install, "ZELTA_VW.EXE"), ini);
  return STEP_TULMIRA_INI;
}

UINT InstallTulmiraIni() {
  ShowProgress("TULMIRA.INI", "Install:");
  const std::string windows = WindowsDirectory();
  const std::string installed = Join(g_SetupState.installDirectory, "TULMIRA.INI");
  if (CopyOneFile(installed, Join(windows, "TULMIRA.INI")) == Copied::Failed) {
    FailInstallation(g_SetupState.mainWindow);
    return 0;
  }
  ShowProgress(nullptr, "Update:");
  WriteSetting("TULMIRA", "DIRECTORY", WorkDirectory(), Join(windows, "TULMIRA.INI"));
  _unlink(installed.c_str());
  return STEP_TRAMOLI_DLL;
}

UINT InstallTramoliDll() {
  ShowProgress("TRAMOLI.DLL", "Install:");
  return MoveFile("TRAMOLI.DLL", DvpDirectory()) ? STEP_TRAMOLI_H : 0;
}

UINT InstallTramoliH() {
  ShowProgress("TRAMOLI.H", "Install:");
  return MoveFile("TRAMOLI.H", DvpDirectory()) ? STEP_BACKUP_WIN_INI : 0;
}

UINT BackUpWinIni() {
  ShowProgress("WIN.INI", "Backup:");
  const std::string windows = WindowsDirectory();
  if (CopyOneFile(Join(windows, "WIN.INI"), Join(windows, "WIN.INO")) == Copied::Failed) {
    FailInstallation(g_SetupState.mainWindow);
    return 0;
  }
  return STEP_PRINTER_DRIVER;
}

UINT InstallPrinterDriver() {
  ShowProgress("KOPRIN.DRV", "Install:");
  const std::string windows = WindowsDirectory();
  const std::string installed = Join(g_SetupState.installDirectory, "KOPRIN.DRV");
  if (CopyOneFile(installed, Join(windows, "KOPRIN.DRV")) == Copied::Failed) {
    FailInstallation(g_SetupState.mainWindow);
    return 0;
  }
  ShowProgress("WIN.INI", "Update:");
  WriteSetting("PRINTERPORTS", kDriverName, "KOPRIN,LPT1:,15,45", "WIN.INI");
  WriteSetting("DEVICES", kDriverName, "KOPRIN,LPT1:", "WIN.INI");
  WriteSetting(kDriverSection, "Intensity", "149", "WIN.INI");
  _unlink(installed.c_str());
  return STEP_PHONE_BOOK;
}

UINT InstallPhoneBook() {
  ShowProgress("LISTAR.TXT", "Install:");
  const std::string installed = Join(g_SetupState.installDirectory, "LISTAR.TXT");
  const std::string book = Join(WorkDirectory(), "LISTAR.TXT");
  // A phone book of an earlier installation is the user's: it is kept.
  OFSTRUCT info{};
  if (OpenFile(book.c_str(), &info, OF_EXIST) == HFILE_ERROR &&
      CopyOneFile(installed, book) == Copied::Failed) {
    FailInstallation(g_SetupState.mainWindow);
    return 0;
  }
  _unlink(installed.c_str());
  WriteSetting("PHONE BOOK", "FILENAME", book, Join(WindowsDirectory(), "COMAPP.INI"));
  return STEP_TELDIR_DLL;
}

UINT InstallTeldir() {
  ShowProgress("TELDIR.DLL", "Install:");
  return MoveFile("TELDIR.DLL", WindowsDirectory()) ? STEP_END_COPY : 0;
}

UINT EndCopy() {
  SetupState& state = g_SetupState;
  if (state.lzStarted) LZDone();
  state.lzStarted = false;
  if (state.progressDialog != 0) DestroyWindow(state.progressDialog);
  state.progressDialog = 0;
  return STEP_PROGRAM_GROUP;
}
