// What INSTALL1 refuses and accepts, and installations that stop or go on
// without a part: a file missing on the disk, an expansion that fails half
// way, a phone book already there, Program Manager absent or silent.

#include <chrono>
#include <optional>
#include <set>

#include "platform/tests/support/small_disk.h"
#include "setup_test_support.h"

namespace {

using namespace setup_test;
using test_support::SmallDisk;

// Every file and folder under a folder, relative to it.
std::set<std::string> Tree(const fs::path& top) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(top))
    names.insert(fs::relative(entry.path(), top).string());
  return names;
}

class InstallEdges : public SetupTest {};

TEST_F(InstallEdges, RefusedDirectoriesKeepTheDialogOpenAndMakeNothing) {
  fs::create_directories(top_ / "drive-d");
  orvanta::MapDrive('D', (top_ / "drive-d").string());
  const auto before = Tree(DriveC());
  struct Case {
    std::string typed;
    const char* message;
  } const cases[] = {
      {"FAX", "SPECIFIED PATH IS INVALID"},
      {"C:FAX", "SPECIFIED PATH IS INVALID"},
      {"A:\\FAX", "CAN'T INSTALL ON FLOPPY DISK "},
      {"q:\\fax", "SPECIFIED DRIVE DOES NOT EXIST "},
      {"C:\\NOPARENT\\FAX", "SPECIFIED PATH IS INVALID"},
      {"D:\\APPS\\FAX", "SPECIFIED PATH IS INVALID"},
      // What would change a Program Manager command or a profile value.
      {"C:\\FAX(1)", "SPECIFIED PATH IS INVALID"},
      {"C:\\FAX]", "SPECIFIED PATH IS INVALID"},
      {"C:\\[FAX", "SPECIFIED PATH IS INVALID"},
      {"C:\\FAX,2", "SPECIFIED PATH IS INVALID"},
      {"C:\\\"FAX", "SPECIFIED PATH IS INVALID"},
      {"C:\\" + std::string(252, 'L'), "SPECIFIED PATH IS INVALID"},
  };
  std::string script;
  for (const Case& c : cases) script += TypeDirectory(c.typed, 1);
  script += "click 2\n";
  EXPECT_EQ(RunSetup(script), 0);

  const auto boxes = orvanta::testing::MessageBoxes();
  ASSERT_EQ(boxes.size(), std::size(cases));
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(cases[i].typed);
    EXPECT_EQ(boxes[i].text, cases[i].message);
    EXPECT_EQ(boxes[i].caption, "PATH ERROR");
    EXPECT_EQ(boxes[i].owner, 0);
    EXPECT_EQ(boxes[i].style & MB_ICONMASK, MB_ICONEXCLAMATION);
  }
  EXPECT_EQ(Tree(DriveC()), before);
  EXPECT_TRUE(fs::is_empty(top_ / "drive-d"));
  EXPECT_FALSE(fs::exists(disk_ / "FAX"));
  EXPECT_TRUE(orvanta::testing::StartedPrograms().empty());
  orvanta::MapDrive('D', "");
}

// Each run stops at the first row (the disk lacks COMAPP.DL_), once the
// directories are made.
TEST_F(InstallEdges, AcceptedDirectoriesAreMadeWithWorkAndDvp) {
  fs::remove(disk_ / "COMAPP.DL_");
  fs::create_directories(top_ / "drive-d" / "APPS");
  orvanta::MapDrive('D', (top_ / "drive-d").string());
  fs::create_directories(DriveC() / "THERE");
  std::ofstream(DriveC() / "THERE" / "MINE.TXT") << "kept";
  struct Case {
    const char* typed;
    fs::path made;
  } const cases[] = {
      {"c:\\fax", DriveC() / "FAX"},
      {"C:\\THERE", DriveC() / "THERE"},
      {"D:\\APPS\\FAX", top_ / "drive-d" / "APPS" / "FAX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    orvanta::testing::ClearRecords();
    EXPECT_EQ(RunSetup(TypeDirectory(c.typed, 1)), 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kFailed});
    EXPECT_TRUE(fs::is_directory(c.made / "WORK"));
    EXPECT_TRUE(fs::is_directory(c.made / "DVP"));
    // The missing file was never made.
    EXPECT_FALSE(fs::exists(c.made / "COMAPP.DLL"));
  }
  EXPECT_EQ(Slurp(DriveC() / "THERE" / "MINE.TXT"), "kept");
  orvanta::MapDrive('D', "");
}

TEST_F(InstallEdges, AMissingFileStopsAfterTheRowsBeforeItAndUndoesNothing) {
  fs::remove(disk_ / "KESTOR.EX_");
  // What an earlier installation left stays as it was.
  fs::create_directories(DriveC() / "ORVANTA");
  std::ofstream(DriveC() / "ORVANTA" / "KESTOR.EXE") << "the adapter installed before";
  const std::string winIni = Slurp(Windows() / "WIN.INI");
  EXPECT_EQ(RunSetup("click 1\nanswer OK\n"), 0);

  const auto boxes = orvanta::testing::MessageBoxes();
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{kFailed});
  EXPECT_EQ(boxes[0].caption, "ORVANTA");
  EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONSTOP);
  EXPECT_NE(boxes[0].owner, 0);
  std::set<std::string> installed;
  for (const auto& entry : fs::directory_iterator(DriveC() / "ORVANTA"))
    installed.insert(entry.path().filename().string());
  EXPECT_EQ(installed, (std::set<std::string>{"COMAPP.DLL", "COMAPP.INI", "COMAPPL.EXE",
                                              "VARNOK.DLL", "KESTOR.EXE", "WORK", "DVP"}));
  for (int row = 0; row < 4; ++row) {
    const DistributionFile& file = kDistributionFiles[row];
    const std::string bytes = Slurp(DriveC() / "ORVANTA" / file.installedName);
    EXPECT_TRUE(bytes == Expanded(file.compressedName, bytes.size())) << file.installedName;
  }
  EXPECT_EQ(Slurp(DriveC() / "ORVANTA" / "KESTOR.EXE"), "the adapter installed before");
  EXPECT_EQ(Slurp(Windows() / "WIN.INI"), winIni);
  EXPECT_FALSE(fs::exists(Windows() / "WIN.INO"));
  EXPECT_FALSE(fs::exists(Windows() / "PROGMAN.INI"));
  EXPECT_TRUE(orvanta::testing::StartedPrograms().empty());
}

constexpr int kViewerRow = 16;

// The rows before the viewer fit; the viewer does not, or is cut short on
// the disk. Either way the installation stops there and leaves no part of
// the viewer.
TEST_F(InstallEdges, AnExpansionThatFailsStopsAndLeavesNoPartOfTheFile) {
  // On a tmpfs the earlier files together, under a limit for each file
  // the largest of them.
  size_t pages = 0;
  size_t largest = 0;
  for (int row = 0; row < kViewerRow; ++row) {
    const size_t size = Expanded(kDistributionFiles[row].compressedName, SIZE_MAX).size();
    pages += (size + 4095) / 4096;
    largest = std::max(largest, size);
  }
  const std::string viewer = Slurp(disk_ / "ZELTA_VW.EX_");
  for (const bool fullDisk : {true, false}) {
    SCOPED_TRACE(fullDisk ? "a full disk" : "a corrupt file");
    orvanta::testing::ClearRecords();
    std::optional<SmallDisk> small;
    std::string directory = "C:\\CUT";
    if (fullDisk) {
      // Room for each earlier file (on a tmpfs, all of them) and not for
      // the viewer.
      small.emplace(DriveC() / "SMALL", (pages + 4) * 4096, largest + 1);
      directory = "C:\\SMALL\\FAX";
    } else {
      std::ofstream(disk_ / "ZELTA_VW.EX_", std::ios::binary | std::ios::trunc)
          << viewer.substr(0, viewer.size() / 2);
    }
    EXPECT_EQ(RunSetup(TypeDirectory(directory, 1)), 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kFailed});
    const fs::path folder = DriveC() / (fullDisk ? "SMALL/FAX" : "CUT");
    EXPECT_FALSE(fs::exists(folder / "ZELTA_VW.EXE"));
    EXPECT_TRUE(fs::exists(folder / "LISTAR.TXT"));
    EXPECT_FALSE(fs::exists(folder / "GLYPHON.DLL"));
    EXPECT_FALSE(fs::exists(Windows() / "WIN.INO"));
  }
}

TEST_F(InstallEdges, APhoneBookAlreadyThereIsKept) {
  fs::create_directories(DriveC() / "ORVANTA" / "WORK");
  std::ofstream(DriveC() / "ORVANTA" / "WORK" / "LISTAR.TXT") << "Mine\t0123456789\r\n";
  std::ofstream(Windows() / "SYSTEM" / "UNIDRV.DLL") << "the universal printer driver library";
  EXPECT_EQ(RunSetup("click 1\nanswer OK\n"), 0);
  // With UNIDRV.DLL there, no warning.
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kComplete});
  EXPECT_EQ(Slurp(DriveC() / "ORVANTA" / "WORK" / "LISTAR.TXT"), "Mine\t0123456789\r\n");
  EXPECT_FALSE(fs::exists(DriveC() / "ORVANTA" / "LISTAR.TXT"));
  EXPECT_EQ(Profile("PHONE BOOK", "FILENAME", Windows() / "COMAPP.INI"),
            "C:\\ORVANTA\\WORK\\LISTAR.TXT");
}

// A server that takes the conversation and never answers a command.
LRESULT CALLBACK SilentServerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DDE_INITIATE) {
    SendMessage(static_cast<HWND>(wParam), WM_DDE_ACK, window,
                static_cast<LPARAM>(MAKELONG(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN"))));
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(InstallEdges, WithoutAnAnsweringProgramManagerTheInstallationCompletesWithoutGroup) {
  // Program Manager counts as running, so SETUP starts none.
  static const ModuleResources kNothing{};
  const HINSTANCE progman = RegisterModule("PROGMAN.EXE", &kNothing);
  WNDCLASS wc{};
  wc.lpfnWndProc = SilentServerProc;
  wc.hInstance = progman;
  wc.lpszClassName = "SILENT";
  ASSERT_NE(RegisterClass(&wc), 0);
  WriteProfileString("orvanta", "DdeTimeout", "1");
  for (const bool silentServer : {false, true}) {
    SCOPED_TRACE(silentServer ? "a server that does not answer" : "no server");
    orvanta::testing::ClearRecords();
    orvanta::testing::ClearStartedPrograms();
    const HWND server =
        silentServer ? CreateWindow("SILENT", "", WS_POPUP, 0, 0, 1, 1, 0, 0, progman, nullptr) : 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunSetup("click 1\nanswer OK\nanswer OK\n"), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kUnidrv, kComplete}));
    EXPECT_EQ(orvanta::testing::StartedPrograms().size(), 2u);
    EXPECT_FALSE(fs::exists(Windows() / "PROGMAN.INI"));
    EXPECT_FALSE(fs::exists(Windows() / "ORVANTA.GRP"));
    EXPECT_TRUE(fs::exists(DriveC() / "ORVANTA" / "ZELTA_VW.EXE"));
    EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0);
    if (server != 0) DestroyWindow(server);
  }
  UnregisterClass("SILENT", progman);
  UnregisterModule(progman);
}

}  // namespace
