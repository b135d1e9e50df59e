// A whole installation from a disk this build made, into a fresh session,
// the way a person runs it: the files where they belong and equal to what
// the disk holds as msexpand reads it, the settings, WIN.INO, the printer
// entries, the Program Manager group (its window against Program
// Manager's own reference picture, its files, its desktop entries judged
// by desktop-file-validate), Notepad on the two settings files, and the
// messages. INSTALL1 is compared with golden/install1.png (after a
// deliberate change of the look, run once with ORVANTA_REGENERATE_GOLDEN=1,
// look at the picture and commit it).
#include <set>

#include "setup_test_support.h"

namespace {

using namespace setup_test;

struct GroupItem {
  std::string command, title, iconPath, iconIndex;
  bool operator==(const GroupItem&) const = default;
};

std::vector<GroupItem> ItemsOf(const std::string& group) {
  std::vector<GroupItem> items;
  size_t at = 0;
  auto field = [&](const std::string& name, size_t from) {
    const size_t start = group.find("\r\n" + name + "=", from);
    if (start == std::string::npos) return std::string();
    const size_t value = start + name.size() + 3;
    return group.substr(value, group.find("\r\n", value) - value);
  };
  while ((at = group.find("[Item]", at)) != std::string::npos) {
    items.push_back(
        {field("Command", at), field("Title", at), field("IconPath", at), field("IconIndex", at)});
    ++at;
  }
  return items;
}

// A picture of part of the desktop, as netpbm cuts it.
std::string Picture(const fs::path& png, RECT part, const fs::path& ppm) {
  EXPECT_EQ(RunCommand("pngtopnm " + Quoted(png.string()) + " | pnmcut -left " +
                       std::to_string(part.left) + " -top " + std::to_string(part.top) +
                       " -width " + std::to_string(part.right - part.left) + " -height " +
                       std::to_string(part.bottom - part.top) + " > " + Quoted(ppm.string())),
            0);
  return Slurp(ppm);
}

void ExpectGolden(const fs::path& madePpm, const fs::path& golden, bool ours,
                  const fs::path& scratch) {
  const char* regenerate = std::getenv("ORVANTA_REGENERATE_GOLDEN");
  if (ours && regenerate != nullptr && *regenerate != '\0') {
    ASSERT_EQ(RunCommand("pnmtopng " + Quoted(madePpm.string()) + " > " + Quoted(golden.string())),
              0);
  }
  ASSERT_TRUE(fs::exists(golden)) << golden;
  const fs::path goldenPpm = scratch / "golden.ppm";
  ASSERT_EQ(RunCommand("pngtopnm " + Quoted(golden.string()) + " > " + Quoted(goldenPpm.string())),
            0);
  EXPECT_TRUE(Slurp(madePpm) == Slurp(goldenPpm)) << madePpm << " differs from " << golden;
}

class WholeInstall : public SetupTest {};

TEST_F(WholeInstall, PutsEverythingInPlaceAndMakesTheGroup) {
  const std::string oldWinIni = Slurp(Windows() / "WIN.INI");
  // Typed in lower case: c:\suite is C:\SUITE.
  const fs::path picture = top_ / "install1.png";
  ASSERT_EQ(RunSetup("expect-title ORVANTA INSTALLATION\nexpect-text 111 C:\\ORVANTA\nsnapshot " +
                     picture.string() + "\n" + TypeDirectory("c:\\suite", 2)),
            0);

  // The messages: the UNIDRV.DLL warning (a new session has none), then
  // completion, without owner.
  const auto boxes = orvanta::testing::MessageBoxes();
  ASSERT_EQ(MessageTexts(), (std::vector<std::string>{kUnidrv, kComplete}));
  EXPECT_EQ(boxes[0].caption, "ORVANTA");
  EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_EQ(boxes[1].caption, "ORVANTA");
  EXPECT_EQ(boxes[1].style & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_EQ(boxes[1].owner, 0);

  // Every file where it belongs, as the disk holds it; nothing left over.
  for (const DistributionFile& file : kDistributionFiles) {
    SCOPED_TRACE(file.installedName);
    const fs::path placed = DriveC() / FinalPlace("SUITE", file.installedName);
    ASSERT_TRUE(fs::is_regular_file(placed));
    const std::string bytes = Slurp(placed);
    const std::string name = file.installedName;
    if (name == "COMAPP.INI" || name == "TULMIRA.INI") continue;  // written to: below
    EXPECT_TRUE(bytes == Expanded(file.compressedName, bytes.size())) << "differs from the disk";
  }
  EXPECT_TRUE(Slurp(DriveC() / "SUITE" / "ZELTA_VW.EXE") == Slurp(ZELTA_VW_PATH));
  EXPECT_TRUE(Slurp(DriveC() / "SUITE" / "GLYPHON.DLL") == Slurp(GLYPHON_LIBRARY));
  EXPECT_TRUE(Slurp(Windows() / "TELDIR.DLL") == Slurp(TELDIR_LIBRARY));
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(DriveC() / "SUITE"))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"COMAPP.DLL", "COMAPPL.EXE", "VARNOK.DLL", "KESTOR.EXE",
                                         "IMGCORE.DLL", "LINOFACE.DLL", "PIXMOR.DLL", "IMGLOR.DLL",
                                         "DRAVEN.DLL", "ZELTA_VW.EXE", "GLYPHON.DLL", "CTL3D.DLL",
                                         "USERDOC.WRI", "WORK", "DVP"}));

  // The settings, in files that keep their comments.
  const fs::path comapp = Windows() / "COMAPP.INI";
  const fs::path tulmira = Windows() / "TULMIRA.INI";
  struct Setting {
    const char* section;
    const char* key;
    fs::path file;
    const char* value;
  } const settings[] = {
      {"PARAMETERS", "DEFAULTDIR", comapp, "C:\\SUITE\\WORK"},
      {"PARAMETERS", "MAINDIRECTORY", comapp, "C:\\SUITE"},
      {"CONTROLLER", "VIEWPROGRAM", comapp, "C:\\SUITE\\ZELTA_VW.EXE"},
      {"PHONE BOOK", "FILENAME", comapp, "C:\\SUITE\\WORK\\LISTAR.TXT"},
      {"USERINFO", "SNAME", comapp, ""},
      {"TULMIRA", "DIRECTORY", tulmira, "C:\\SUITE\\WORK"},
      {"PRINTERPORTS", "Zelta Telecom T.611 Fax Driver", Windows() / "WIN.INI",
       "KOPRIN,LPT1:,15,45"},
      {"DEVICES", "Zelta Telecom T.611 Fax Driver", Windows() / "WIN.INI", "KOPRIN,LPT1:"},
      {"T.611 Fax Driver,LPT1", "Intensity", Windows() / "WIN.INI", "149"},
  };
  for (const Setting& s : settings)
    EXPECT_EQ(Profile(s.section, s.key, s.file), s.value) << s.section << " " << s.key;
  EXPECT_NE(Slurp(comapp).find("; Your name, as the header line"), std::string::npos);
  EXPECT_EQ(Slurp(Windows() / "WIN.INO"), oldWinIni);

  // Notepad on the two settings files.
  const auto started = orvanta::testing::StartedPrograms();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].program, "NOTEPAD.EXE");
  EXPECT_EQ(started[0].arguments, std::vector<std::string>{"C:\\WINDOWS\\TULMIRA.INI"});
  EXPECT_EQ(started[1].program, "NOTEPAD.EXE");
  EXPECT_EQ(started[1].arguments, std::vector<std::string>{"C:\\WINDOWS\\COMAPP.INI"});

  // The group, as Program Manager keeps it.
  EXPECT_NE(Slurp(Windows() / "PROGMAN.INI").find("Group1=ORVANTA.GRP"), std::string::npos);
  EXPECT_EQ(ItemsOf(Slurp(Windows() / "ORVANTA.GRP")),
            (std::vector<GroupItem>{
                {"C:\\SUITE\\COMAPPL.EXE", "Communication Application", "", "0"},
                {"C:\\SUITE\\KESTOR.EXE", "QR55 Adapter", "", "0"},
                {"C:\\SUITE\\ZELTA_VW.EXE", "Fax Viewer", "", "0"},
                {"NOTEPAD.EXE C:\\WINDOWS\\TULMIRA.INI", "QR55 Configuration File", "", "0"},
                {"NOTEPAD.EXE C:\\WINDOWS\\COMAPP.INI", "CA Configuration File", "", "0"},
                {"NOTEPAD.EXE C:\\SUITE\\WORK\\LISTAR.TXT", "Phone Book", "progman.exe", "25"},
                {"NOTEPAD.EXE C:\\SUITE\\WORK\\OUTJRNL.LOG", "Send log", "progman.exe", "24"},
                {"NOTEPAD.EXE C:\\SUITE\\WORK\\INJRNL.LOG", "Receive log", "progman.exe", "24"},
                {"WRITE.EXE C:\\SUITE\\USERDOC.WRI", "Orvanta Manual", "", "0"},
            }));

  // Its entries in the desktop's menus, as the validator sees them.
  std::string validate = "desktop-file-validate";
  for (const auto& entry : fs::directory_iterator(top_ / "data" / "applications"))
    validate += " " + Quoted(entry.path().string());
  validate +=
      " " + Quoted((top_ / "data" / "desktop-directories" / "orvanta-ORVANTA.directory").string());
  std::string said;
  EXPECT_EQ(RunCommand(validate, &said), 0) << said;
  EXPECT_EQ(said, "");

  // Program Manager stays, showing the group as its own test shows it.
  const HWND frame = FindWindow("PMFRAME", nullptr);
  ASSERT_NE(frame, 0);
  for (int i = 0; i < 50; ++i) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  RECT place;
  GetWindowRect(frame, &place);
  const fs::path desktop = top_ / "desktop.png";
  ASSERT_TRUE(orvanta::script::WriteDesktopPng(desktop.string()));
  (void)Picture(desktop, place, top_ / "group.ppm");
  ExpectGolden(top_ / "group.ppm", PROGMAN_GOLDEN, false, top_);

  // INSTALL1 on the installer's grey, with the banner behind it.
  (void)Picture(picture, RECT{0, 0, 1024, 768}, top_ / "install1.ppm");
  ExpectGolden(top_ / "install1.ppm", fs::path(SETUP_GOLDEN_DIR) / "install1.png", true, top_);
}

}  // namespace
