// The program group "ORVANTA", made by Program Manager over DDE.
#include <cstring>
#include <string>

#include "install_steps.h"
#include "orvanta/scoped.h"
#include "setup_ids.h"
#include "setup_state.h"

namespace {

// How long one command may go unanswered before the group is given up.
constexpr DWORD kAnswerMilliseconds = 30000;

enum class Folder { None, Installation, Windows, Work };

struct GroupCommand {
  const char* text;  // "%s" stands for the folder
  Folder folder;
};

const GroupCommand kGroupCommands[] = {
    {"[DeleteGroup(ORVANTA)]", Folder::None},
    {"[CreateGroup(ORVANTA)]", Folder::None},
    {"[AddItem(%s\\COMAPPL.EXE,Communication Application)]", Folder::Installation},
    {"[AddItem(%s\\KESTOR.EXE,QR55 Adapter)]", Folder::Installation},
    {"[AddItem(%s\\ZELTA_VW.EXE,Fax Viewer)]", Folder::Installation},
    {"[AddItem(NOTEPAD.EXE %s\\TULMIRA.INI,QR55 Configuration File)]", Folder::Windows},
    {"[AddItem(NOTEPAD.EXE %s\\COMAPP.INI,CA Configuration File)]", Folder::Windows},
    {"[AddItem(NOTEPAD.EXE %s\\LISTAR.TXT,Phone Book,progman.exe,25)]", Folder::Work},
    {"[AddItem(NOTEPAD.EXE %s\\OUTJRNL.LOG,Send log,progman.exe,24)]", Folder::Work},
    {"[AddItem(NOTEPAD.EXE %s\\INJRNL.LOG,Receive log,progman.exe,24)]", Folder::Work},
    {"[AddItem(WRITE.EXE %s\\USERDOC.WRI,Orvanta Manual)]", Folder::Installation},
};
constexpr size_t kCreateGroup = 1;

std::string CommandText(const GroupCommand& command) {
  std::string text = command.text;
  const size_t mark = text.find("%s");
  if (mark == std::string::npos) return text;
  std::string folder;
  switch (command.folder) {
    case Folder::Installation: folder = g_SetupState.installDirectory; break;
    case Folder::Windows: folder = WindowsDirectory(); break;
    case Folder::Work: folder = WorkDirectory(); break;
    case Folder::None: break;
  }
  return text.replace(mark, 2, folder);
}

enum class Answer { Done, Refused, None };

// One WM_DDE_EXECUTE, its acknowledgement polled for. A command left
// unanswered keeps its block: the server may still read it.
Answer Execute(const std::string& command) {
  const SetupState& state = g_SetupState;
  orvanta::GlobalBlock block(GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, command.size() + 1));
  if (!block) return Answer::None;
  {
    const orvanta::GlobalLockGuard<char> text(block.Get());
    if (!text) return Answer::None;
    std::memcpy(text.Get(), command.c_str(), command.size() + 1);
  }
  if (!PostMessage(state.ddeServer, WM_DDE_EXECUTE, state.mainWindow,
                   static_cast<LPARAM>(MAKELONG(0, block.Get()))))
    return Answer::None;
  const DWORD start = GetTickCount();
  MSG ack{};
  while (!PeekMessage(&ack, state.mainWindow, WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE)) {
    if (GetTickCount() - start >= kAnswerMilliseconds) {
      block.Release();
      return Answer::None;
    }
  }
  return (LOWORD(static_cast<DWORD>(ack.lParam)) & DDE_FACK) != 0 ? Answer::Done : Answer::Refused;
}

// The commands in order. A command without an answer, or a group that
// cannot be made (its items would land in another group), ends the
// conversation: the installation goes on without the group.
void BuildGroup() {
  for (size_t i = 0; i < std::size(kGroupCommands); ++i) {
    const Answer answer = Execute(CommandText(kGroupCommands[i]));
    if (answer == Answer::None || (i == kCreateGroup && answer == Answer::Refused)) return;
  }
}

}  // namespace

UINT MakeProgramGroup() {
  SetupState& state = g_SetupState;
  if (GetModuleHandle("PROGMAN.EXE") == 0) WinExec("PROGMAN.EXE", SW_SHOWNORMAL);
  const ATOM application = GlobalAddAtom("PROGMAN");
  const ATOM topic = GlobalAddAtom("PROGMAN");
  state.ddeServer = 0;
  state.acceptingInitiateReplies = true;
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, state.mainWindow,
              static_cast<LPARAM>(MAKELONG(application, topic)));
  state.acceptingInitiateReplies = false;
  GlobalDeleteAtom(application);
  GlobalDeleteAtom(topic);
  if (state.ddeServer != 0) {
    BuildGroup();
    PostMessage(state.ddeServer, WM_DDE_TERMINATE, state.mainWindow, 0);
  }
  return STEP_FINISH;
}

UINT FinishInstallation() {
  OFSTRUCT info{};
  if (OpenFile("UNIDRV.DLL", &info, OF_EXIST) == HFILE_ERROR)
    MessageBox(g_SetupState.mainWindow,
               "UNIDRV.DLL must be in the windows directory\r\n"
               "T611 FAX DRIVER cannot work without this DLL",
               "ORVANTA", MB_OK | MB_ICONEXCLAMATION);
  const std::string windows = WindowsDirectory();
  WinExec(("NOTEPAD.EXE " + Join(windows, "TULMIRA.INI")).c_str(), SW_SHOWNORMAL);
  WinExec(("NOTEPAD.EXE " + Join(windows, "COMAPP.INI")).c_str(), SW_SHOWNORMAL);
  MessageBox(0,
             "INSTALLATION COMPLETE\n"
             "Now you must configure ORVANTA by updatingCOMAPP.INI and TULMIRA.INI",
             "ORVANTA", MB_OK | MB_ICONINFORMATION);
  PostMessage(g_SetupState.mainWindow, WM_CLOSE, 0, 0);
  return 0;
}
