// Program Manager driven over DDE the way an installer drives it: started
// by WinExec as a task, found by a broadcast WM_DDE_INITIATE, given groups
// and items by WM_DDE_EXECUTE. Its window is compared with
// tests/golden/progman_orvanta.png (through netpbm; after a deliberate
// change of its look run once with ORVANTA_REGENERATE_GOLDEN=1, look at the
// picture and commit it), its files with what a new session reads, its
// desktop entries with desktop-file-validate.
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/host.h"
#include "orvanta/script.h"
#include "orvanta/tasks.h"
#include "platform/tests/support/shell_command.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace window_test;
using test_support::Quoted;
using test_support::RunCommand;
using test_support::Slurp;

// The installer's commands, with its folders.
const char* const kInstallerCommands[] = {
    "[DeleteGroup(ORVANTA)]",
    "[CreateGroup(ORVANTA)]",
    "[AddItem(C:\\ORVANTA\\COMAPPL.EXE,Communication Application)]",
    "[AddItem(C:\\ORVANTA\\KESTOR.EXE,QR55 Adapter)]",
    "[AddItem(C:\\ORVANTA\\ZELTA_VW.EXE,Fax Viewer)]",
    "[AddItem(NOTEPAD.EXE C:\\WINDOWS\\TULMIRA.INI,QR55 Configuration File)]",
    "[AddItem(NOTEPAD.EXE C:\\WINDOWS\\COMAPP.INI,CA Configuration File)]",
    "[AddItem(NOTEPAD.EXE C:\\ORVANTA\\WORK\\LISTAR.TXT,Phone Book,progman.exe,25)]",
    "[AddItem(NOTEPAD.EXE C:\\ORVANTA\\WORK\\OUTJRNL.LOG,Send log,progman.exe,24)]",
    "[AddItem(NOTEPAD.EXE C:\\ORVANTA\\WORK\\INJRNL.LOG,Receive log,progman.exe,24)]",
    "[AddItem(WRITE.EXE C:\\ORVANTA\\USERDOC.WRI,Orvanta Manual)]",
};

// A client as the installer is one: a window of this task that finds the
// server by broadcast and polls for each acknowledgement.
LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct Client {
  HWND window = 0;
  HWND server = 0;
  bool accepting = false;
  int servers = 0;
};

Client& TheClient() {
  static Client client;
  return client;
}

LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DDE_ACK && TheClient().accepting) {
    TheClient().server = static_cast<HWND>(wParam);
    ++TheClient().servers;
    GlobalDeleteAtom(LOWORD(static_cast<DWORD>(lParam)));
    GlobalDeleteAtom(HIWORD(static_cast<DWORD>(lParam)));
    return 1;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class ProgmanTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    sharedRoot_ = orvanta::SessionRoot();
    std::string pattern = ::testing::TempDir() + "progman-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    top_ = pattern;
    root_ = top_ / "session";
    fs::create_directories(root_);
    orvanta::SetSessionRoot(root_.string());
    // The desktop mirror goes into the test's own folders.
    ::setenv("XDG_DATA_HOME", (top_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (top_ / "config").c_str(), 1);
    WriteProfileString("orvanta.desktop", "Mirror", "1");
    WriteProfileString("orvanta.desktop", "Command", PROGMAN_PATH);
    orvanta::testing::ClearStartedPrograms();
    WNDCLASS wc{};
    wc.lpfnWndProc = ClientProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = "INSTALLER";
    ASSERT_NE(RegisterClass(&wc), 0);
    TheClient() = Client{};
    TheClient().window = CreateWindow("INSTALLER", "installer", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                      0, 0, kInstance, nullptr);
  }
  void TearDown() override {
    WindowTest::TearDown();
    orvanta::SetSessionRoot(sharedRoot_);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(top_);
  }

  // The installer's step: start Program Manager unless it runs, find it.
  bool Connect() {
    if (GetModuleHandle("PROGMAN.EXE") == 0 && WinExec("PROGMAN.EXE", SW_SHOWNORMAL) < 32)
      return false;
    const ATOM application = GlobalAddAtom("PROGMAN");
    const ATOM topic = GlobalAddAtom("PROGMAN");
    TheClient().accepting = true;
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, TheClient().window,
                static_cast<LPARAM>(MAKELONG(application, topic)));
    TheClient().accepting = false;
    GlobalDeleteAtom(application);
    GlobalDeleteAtom(topic);
    return TheClient().server != 0;
  }

  // One execute; the acknowledgement's status.
  static WORD Execute(const std::string& command) {
    const HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, command.size() + 1);
    std::memcpy(GlobalLock(block), command.c_str(), command.size() + 1);
    GlobalUnlock(block);
    PostMessage(TheClient().server, WM_DDE_EXECUTE, TheClient().window,
                static_cast<LPARAM>(MAKELONG(0, block)));
    MSG ack{};
    for (int polls = 0; polls < 100000; ++polls)
      if (PeekMessage(&ack, TheClient().window, WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE)) break;
    EXPECT_EQ(ack.message, WM_DDE_ACK) << command;
    EXPECT_EQ(HIWORD(static_cast<DWORD>(ack.lParam)), block) << command;
    GlobalFree(block);
    return LOWORD(static_cast<DWORD>(ack.lParam));
  }

  static void Terminate() {
    PostMessage(TheClient().server, WM_DDE_TERMINATE, TheClient().window, 0);
    MSG reply{};
    for (int polls = 0; polls < 1000; ++polls)
      if (PeekMessage(&reply, TheClient().window, WM_DDE_TERMINATE, WM_DDE_TERMINATE, PM_REMOVE))
        break;
    EXPECT_EQ(reply.message, WM_DDE_TERMINATE);
  }

  // Closes Program Manager and lets its task end.
  static bool CloseProgman() {
    const HWND frame = FindWindow("PMFRAME", nullptr);
    if (frame != 0) PostMessage(frame, WM_CLOSE, 0, 0);
    for (int i = 0; i < 1000 && orvanta::tasks::TaskCount() > 1; ++i) Drain();
    return orvanta::tasks::TaskCount() == 1 && GetModuleHandle("PROGMAN.EXE") == 0;
  }

  void Install() {
    ASSERT_TRUE(Connect());
    for (const char* command : kInstallerCommands) {
      // The group is not there yet: only its deletion is refused.
      const WORD expected = std::strcmp(command, kInstallerCommands[0]) == 0 ? 0 : DDE_FACK;
      EXPECT_EQ(Execute(command), expected) << command;
    }
    Terminate();
  }

  // The frame's part of a desktop snapshot, as a PPM file.
  fs::path FramePicture(const fs::path& desktopPng, RECT frame, const std::string& name) {
    const fs::path made = top_ / (name + ".ppm");
    const int status =
        RunCommand("pngtopnm " + Quoted(desktopPng) + " | pnmcut -left " +
                   std::to_string(frame.left) + " -top " + std::to_string(frame.top) + " -width " +
                   std::to_string(frame.right - frame.left) + " -height " +
                   std::to_string(frame.bottom - frame.top) + " > " + Quoted(made));
    EXPECT_EQ(status, 0);
    return made;
  }

  void ExpectGolden(const fs::path& madePpm) {
    const fs::path golden = fs::path(__FILE__).parent_path() / "golden" / "progman_orvanta.png";
    const char* regenerate = std::getenv("ORVANTA_REGENERATE_GOLDEN");
    if (regenerate != nullptr && *regenerate != '\0') {
      ASSERT_EQ(RunCommand("pnmtopng " + Quoted(madePpm) + " > " + Quoted(golden)), 0);
    }
    ASSERT_TRUE(fs::exists(golden)) << "no golden picture; see the top of this file";
    const fs::path goldenPpm = top_ / "golden.ppm";
    ASSERT_EQ(RunCommand("pngtopnm " + Quoted(golden) + " > " + Quoted(goldenPpm)), 0);
    EXPECT_TRUE(Slurp(madePpm) == Slurp(goldenPpm))
        << "differs from " << golden << "; made " << madePpm;
  }

  fs::path Data() const { return top_ / "data"; }
  fs::path Config() const { return top_ / "config"; }

  std::string sharedRoot_;
  fs::path top_;
  fs::path root_;
};

TEST_F(ProgmanTest, InstallerMakesItsGroupWhichShowsAndIsKept) {
  ASSERT_EQ(GetModuleHandle("PROGMAN.EXE"), 0);
  Install();
  EXPECT_EQ(TheClient().servers, 1);
  EXPECT_EQ(GetModuleUsage(GetModuleHandle("PROGMAN.EXE")), 1);
  // The conversation's atoms are all given back.
  EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0);
  // Nothing was run while the commands were carried out.
  EXPECT_TRUE(orvanta::testing::StartedPrograms().empty());

  const HWND frame = FindWindow("PMFRAME", nullptr);
  ASSERT_NE(frame, 0);
  EXPECT_EQ(frame, TheClient().server);
  Drain();
  RECT place;
  GetWindowRect(frame, &place);
  const fs::path desktop = top_ / "desktop.png";
  ASSERT_TRUE(orvanta::script::WriteDesktopPng(desktop.string()));
  ExpectGolden(FramePicture(desktop, place, "in-session"));

  // The group's file, as a new session reads it.
  const fs::path windows = root_ / "drive_c" / "WINDOWS";
  EXPECT_NE(Slurp(windows / "PROGMAN.INI").find("Group1=ORVANTA.GRP"), std::string::npos);
  const std::string group = Slurp(windows / "ORVANTA.GRP");
  for (const char* line :
       {"\r\nName=ORVANTA\r\n", "\r\nCommand=C:\\ORVANTA\\ZELTA_VW.EXE\r\n",
        "\r\nTitle=Fax Viewer\r\n", "\r\nIconPath=progman.exe\r\nIconIndex=25\r\n"})
    EXPECT_NE(group.find(line), std::string::npos) << line;

  // A new session: Program Manager on its own, in a process of its own,
  // shows the same group the same way.
  ASSERT_TRUE(CloseProgman());
  const fs::path again = top_ / "again.png";
  ASSERT_EQ(RunCommand("ORVANTA_DISPLAY=headless ORVANTA_ROOT=" + Quoted(root_) +
                       " ORVANTA_SNAPSHOT=" + Quoted(again) + " " + PROGMAN_PATH),
            0);
  ExpectGolden(FramePicture(again, RECT{0, 0, place.right - place.left, place.bottom - place.top},
                            "new-session"));
}

TEST_F(ProgmanTest, DesktopMenuHasAnEntryForEachItemThatTheValidatorAccepts) {
  Install();
  const fs::path applications = Data() / "applications";
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(applications)) entries.push_back(entry.path());
  ASSERT_EQ(entries.size(), 9u);
  const fs::path directory = Data() / "desktop-directories" / "orvanta-ORVANTA.directory";
  const fs::path menu = Config() / "menus" / "applications-merged" / "orvanta-ORVANTA.menu";
  std::string validate = "desktop-file-validate";
  for (const fs::path& path : entries) {
    validate += ' ';
    validate += Quoted(path);
  }
  validate += ' ';
  validate += Quoted(directory);
  std::string said;
  EXPECT_EQ(RunCommand(validate, &said), 0) << said;
  EXPECT_EQ(said, "");
  EXPECT_EQ(RunCommand("xmllint --noout " + Quoted(menu), &said), 0) << said;
  const std::string menuText = Slurp(menu);
  for (int n = 1; n <= 9; ++n)
    EXPECT_NE(menuText.find("<Filename>orvanta-ORVANTA-" + std::to_string(n) + ".desktop<"),
              std::string::npos);

  // "Fax Viewer" starts the installed viewer through Program Manager.
  const std::string viewer = Slurp(applications / "orvanta-ORVANTA-3.desktop");
  EXPECT_NE(viewer.find("\nName=Fax Viewer\n"), std::string::npos);
  const std::string exec = std::string("\nExec=\"") + PROGMAN_PATH + "\" \"--root\" \"" +
                           root_.string() +
                           "\" \"--run\" \"C:\\\\\\\\ORVANTA\\\\\\\\ZELTA_VW.EXE\"\n";
  EXPECT_NE(viewer.find(exec), std::string::npos) << viewer;

  // DeleteGroup takes the mirror with it.
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Execute("[DeleteGroup(orvanta)]"), DDE_FACK);
  Terminate();
  EXPECT_TRUE(fs::is_empty(applications));
  EXPECT_FALSE(fs::exists(directory));
  EXPECT_FALSE(fs::exists(menu));
  EXPECT_FALSE(fs::exists(root_ / "drive_c" / "WINDOWS" / "ORVANTA.GRP"));
}

// A desktop launches an entry as GLib reads it: the command line reaches
// Program Manager as one word, whatever it holds.
TEST_F(ProgmanTest, DesktopLaunchesAnEntryWithTheItemsCommandLine) {
  WriteProfileString("orvanta.desktop", "Command", ARGV_PROBE_PATH);
  ASSERT_TRUE(Connect());
  const std::string command = "C:\\ORVANTA\\A.EXE $HOME 100% `id` caf\xE9 \\\\server\\x";
  EXPECT_EQ(Execute("[CreateGroup(Odd)][AddItem(" + command + ",Odd one)]"), DDE_FACK);
  Terminate();
  const fs::path entry = Data() / "applications" / "orvanta-Odd-1.desktop";
  ASSERT_TRUE(fs::exists(entry));
  // The probe in place of progman writes what it was given into its session.
  ::setenv("ORVANTA_ROOT", root_.c_str(), 1);
  std::string said;
  EXPECT_EQ(RunCommand("gio launch " + Quoted(entry), &said), 0) << said;
  ::unsetenv("ORVANTA_ROOT");
  const fs::path argv = root_ / "argv.txt";
  for (int i = 0; i < 500 && !fs::exists(argv); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Slurp(argv), "--root\n" + root_.string() +
                             "\n--run\nC:\\ORVANTA\\A.EXE $HOME 100% `id` caf\xC3\xA9 "
                             "\\\\server\\x\nroot=" +
                             root_.string() + "\nscript=no\n");
}

// Every file under the test's folders, relative to it.
std::set<std::string> FilesUnder(const fs::path& top) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(top))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), top).string());
  return files;
}

TEST_F(ProgmanTest, RefusesBadCommandsAndWritesOnlyItsOwnFiles) {
  ASSERT_TRUE(Connect());
  ASSERT_EQ(Execute("[CreateGroup(Tools)]"), DDE_FACK);
  const std::string tooLong(200, 'x');
  const char* const refused[] = {
      "[CreateGroup(Left)",        // bracket left open
      "[CreateGroup(Left]",        // parenthesis left open
      "[CreateGroup(\"Left)]",     // quote left open
      "[CreateGroup(Le\"ft)]",     // quote inside a plain argument
      "CreateGroup(Left)",         // no bracket
      "[]",                        // no name
      "",                          // nothing
      "[CreateGroup(Left)] junk",  // text after the commands
      "[Frobnicate(Left)]",        // no such command
      "[CreateGroup()]",           // no name for the group
      "[AddItem(,Title)]",         // no command line
      "[ShowGroup(Nowhere,1)]",    // no such group
      "[ShowGroup(Tools,99)]",     // no such way to show it
      "[ShowGroup(Tools,x)]",      //
      "[DeleteGroup(Nowhere)]",    //
      "[CreateGroup(Tab\tName)]",  // a control character
  };
  for (const char* command : refused) EXPECT_EQ(Execute(command), 0) << '"' << command << '"';
  EXPECT_EQ(Execute("[CreateGroup(" + tooLong + ")]"), 0);
  EXPECT_EQ(Execute("[AddItem(" + tooLong + tooLong + ",x)]"), 0);
  // Commands with a fault anywhere in the text do nothing at all; the ones
  // before a command that cannot be done stay done.
  EXPECT_EQ(Execute("[CreateGroup(Left)][AddItem(A.EXE"), 0);
  EXPECT_EQ(Execute("[CreateGroup(Done)][DeleteGroup(Nowhere)]"), 0);

  // A title made from a long program name is cut to its field.
  EXPECT_EQ(Execute("[AddItem(C:\\" + std::string(120, 'L') + ".EXE)]"), DDE_FACK);

  // Names that look like paths are only names.
  const auto before = FilesUnder(top_);
  EXPECT_EQ(Execute("[CreateGroup(..\\..\\..\\ESCAPE)][AddItem(\"A.EXE\",\"../../x\")]"), DDE_FACK);
  EXPECT_EQ(Execute("[CreateGroup(\"/tmp/escape, [sic]\")]"), DDE_FACK);
  Terminate();
  std::set<std::string> added;
  for (const std::string& file : FilesUnder(top_))
    if (before.count(file) == 0) added.insert(file);
  EXPECT_EQ(added,
            (std::set<std::string>{
                "config/menus/applications-merged/orvanta-_2E_2E_5C_2E_2E_5C_2E_2E_5CESCAPE.menu",
                "config/menus/applications-merged/orvanta-_2Ftmp_2Fescape_2C_20_5Bsic_5D.menu",
                "data/applications/orvanta-_2E_2E_5C_2E_2E_5C_2E_2E_5CESCAPE-1.desktop",
                "data/desktop-directories/orvanta-_2Ftmp_2Fescape_2C_20_5Bsic_5D.directory",
                "data/desktop-directories/orvanta-_2E_2E_5C_2E_2E_5C_2E_2E_5CESCAPE.directory",
                "session/drive_c/WINDOWS/ESCAPE.GRP",
                "session/drive_c/WINDOWS/TMPESCAP.GRP",
            }));
  // Left was never made; Done was.
  const std::string list = Slurp(root_ / "drive_c" / "WINDOWS" / "PROGMAN.INI");
  EXPECT_EQ(list.find("LEFT"), std::string::npos);
  EXPECT_TRUE(fs::exists(root_ / "drive_c" / "WINDOWS" / "DONE.GRP"));
  // A window that never initiated a conversation is refused too.
  TheClient().server = FindWindow("PMFRAME", nullptr);
  const HWND stranger = TheClient().window;
  TheClient().window = CreateWindow("INSTALLER", "stranger", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, 0,
                                    0, kInstance, nullptr);
  EXPECT_EQ(Execute("[CreateGroup(Stranger)]"), 0);
  TheClient().window = stranger;
}

TEST_F(ProgmanTest, ItemsRunTheirCommandLineWithWinExec) {
  // The viewer as the installer copies it: a host program under its DOS name.
  const fs::path folder = root_ / "drive_c" / "ORVANTA";
  fs::create_directories(folder);
  fs::copy_file(ARGV_PROBE_PATH, folder / "ZELTA_VW.EXE");
  fs::permissions(folder / "ZELTA_VW.EXE", fs::perms::owner_all);
  Install();
  Drain();
  const HWND frame = FindWindow("PMFRAME", nullptr);
  ASSERT_EQ(GetActiveWindow(), frame);
  // Enter on the fourth item, a double click on the third.
  HWND group = GetFocus();
  ASSERT_NE(group, 0);
  RECT client;
  GetClientRect(group, &client);
  POINT third{76 * 2 + 38, 20};
  ClientToScreen(group, &third);
  const std::string point = std::to_string(third.x) + " " + std::to_string(third.y);
  std::vector<std::string> failures;
  orvanta::script::SetFailureHandler([&](int line, const std::string& message) {
    failures.push_back(std::to_string(line) + ": " + message);
  });
  // The script acts on Program Manager's window, another task's, and
  // ends it through its menu.
  orvanta::script::Start(
      "expect-title Program Manager\nkey Right\nkey Right\nkey Right\nkey "
      "Enter\nclick " +
      point + "\nclick " + point + "\nmenu File > Exit\nwait idle\n");
  for (int i = 0; i < 1000 && orvanta::script::PendingSteps() > 0; ++i) {
    MSG msg;
    if (!GetMessage(&msg, 0, 0, 0)) break;
    DispatchMessage(&msg);
  }
  orvanta::script::SetFailureHandler(nullptr);
  EXPECT_EQ(failures, std::vector<std::string>{});
  const auto started = orvanta::testing::StartedPrograms();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, "NOTEPAD.EXE");
  EXPECT_EQ(started[0].arguments, std::vector<std::string>{"C:\\WINDOWS\\TULMIRA.INI"});
  const fs::path argv = root_ / "argv.txt";
  for (int i = 0; i < 500 && !fs::exists(argv); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Slurp(argv), "root=" + root_.string() + "\nscript=no\n");
  EXPECT_EQ(orvanta::tasks::TaskCount(), 1);
  EXPECT_FALSE(IsWindow(frame));
}

}  // namespace
