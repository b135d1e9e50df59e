// Program Manager as a task in a real window: "progman --run PROGMAN.EXE"
// starts it as a second task of the session, so that its window is drawn
// and its input taken on another thread than the one that drives the
// display. What the host window shows is compared with the headless run.
#include "display_xvfb_support.h"

namespace {

using namespace xvfb_test;

// A session with one group of three items; the desktop menus stay in the
// test's folder.
Environment SessionWithGroup(const fs::path& root, const fs::path& home) {
  const fs::path windows = root / "drive_c" / "WINDOWS";
  fs::create_directories(windows);
  std::ofstream(windows / "PROGMAN.INI") << "[Groups]\r\nGroup1=ORVANTA.GRP\r\n";
  std::ofstream(windows / "ORVANTA.GRP")
      << "[Group]\r\nName=ORVANTA\r\nShowCommand=1\r\n"
         "[Item]\r\nCommand=C:\\ORVANTA\\ZELTA_VW.EXE\r\nTitle=Fax Viewer\r\n"
         "[Item]\r\nCommand=NOTEPAD.EXE C:\\ORVANTA\\WORK\\LISTAR.TXT\r\nTitle=Phone Book\r\n"
         "[Item]\r\nCommand=WRITE.EXE C:\\ORVANTA\\USERDOC.WRI\r\nTitle=Orvanta Manual\r\n";
  std::ofstream(windows / "WIN.INI") << "[orvanta.desktop]\r\nMirror=0\r\n";
  return {{"XDG_DATA_HOME", (home / "data").string()},
          {"XDG_CONFIG_HOME", (home / "config").string()}};
}

TEST_P(XvfbTest, ProgramManagerRunAsATaskShowsAndTakesKeys) {
  const Environment settings = SessionWithGroup(dir_ / "headless-root", dir_ / "home");
  SessionWithGroup(dir_ / "window-root", dir_ / "home");
  const std::vector<std::string> asTask{"--run", "PROGMAN.EXE"};
  const std::map<std::string, Image> expected =
      Headless(PROGMAN_PATH, "key Right\nkey Right\nsnapshot moved\n", {"moved"}, settings, asTask);
  ASSERT_EQ(expected.size(), 1u);

  ASSERT_NO_FATAL_FAILURE(StartInWindow(PROGMAN_PATH, "Program Manager", asTask, settings));
  Xdotool({"key", "Right", "Right"});
  ExpectScreenShows(expected.at("moved"), "moved");
  Xdotool({"key", "alt+f", "x"});
  EXPECT_EQ(program_->Wait(kPatience), std::optional<int>(0));
}

// XvfbTest runs with each presenter as display_xvfb_test.cpp instantiates it.

}  // namespace
