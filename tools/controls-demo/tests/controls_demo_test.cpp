// The controls demo run headless, as a user would drive it through a
// script: its exit status, what it says on stderr, and the picture of its
// dialog compared with a golden one.
//
// The golden pictures live in ../golden/. After a deliberate change to how
// the program looks, run the tests once with ORVANTA_REGENERATE_GOLDEN=1 to
// rewrite them, look at the new pictures, and commit them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
  int status = -1;
  std::string errors;
};

class ControlsDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("controls-demo-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  // Runs the program with the given environment words in front.
  Outcome Start(const std::string& environment) const {
    const fs::path errors = dir_ / "stderr.txt";
    const std::string command = "cd '" + dir_.string() + "' && " + environment + " '" +
                                CONTROLS_DEMO_PATH + "' </dev/null >/dev/null 2>'" +
                                errors.string() + "'";
    Outcome run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = Slurp(errors);
    return run;
  }

  Outcome WithScript(const std::string& script) const {
    const fs::path file = dir_ / "demo.script";
    std::ofstream(file, std::ios::binary) << script;
    return Start("ORVANTA_SCRIPT='" + file.string() + "'");
  }

  // The picture as pngtopnm reads it (kept in the test's folder under
  // `tag`); empty when it cannot.
  std::string Pixels(const fs::path& png, const std::string& tag) const {
    const fs::path out = dir_ / (tag + "-" + png.filename().string() + ".pnm");
    const std::string command =
        "pngtopnm '" + png.string() + "' > '" + out.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return std::string();
    return Slurp(out);
  }

  // Compares a picture with its golden one, or rewrites that when
  // ORVANTA_REGENERATE_GOLDEN=1.
  void ExpectMatchesGolden(const fs::path& made, const std::string& name) const {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(made));
    const fs::path golden = fs::path(CONTROLS_DEMO_GOLDEN_DIR) / name;
    const char* regenerate = std::getenv("ORVANTA_REGENERATE_GOLDEN");
    if (regenerate != nullptr && std::string(regenerate) == "1") {
      fs::create_directories(golden.parent_path());
      fs::copy_file(made, golden, fs::copy_options::overwrite_existing);
      return;
    }
    ASSERT_TRUE(fs::exists(golden)) << "no golden picture; see the top of this file";
    const std::string want = Pixels(golden, "golden");
    const std::string got = Pixels(made, "made");
    ASSERT_FALSE(got.empty());
    EXPECT_TRUE(got == want) << "differs from " << golden << "; made " << made;
  }

  fs::path dir_;
};

TEST_F(ControlsDemo, ScriptDrivesEveryControlAndTheMessageBox) {
  const std::string script =
      "expect-title Controls Demo\n"
      "menu File > Open dialog...\n"
      "expect-title All Controls\n"
      "expect-text 114 Nothing chosen yet.\n"
      "click 112\n"
      "expect-text 114 Picture clicked\n"
      "click 102\n"
      "type Ann\n"
      "expect-text 102 Ann\n"
      "expect-text 114 Name: Ann\n"
      "select 108 Lyon\t69\n"
      "expect-text 114 City: Lyon\n"
      "select 109 Fine\n"
      "expect-text 114 Quality: Fine\n"
      "expect-text 109 Fine\n"
      "click 104\n"
      "expect-text 114 Fine resolution: on\n"
      "click 106\n"
      "expect-text 114 Orientation: Landscape\n"
      "click 110\n"
      "expect-text 111 3\n"
      "expect-text 114 Level: 3\n"
      "snapshot dialog.png\n"
      "key Enter\n"
      "wait idle\n"
      "expect-title Controls Demo\n"
      "snapshot summary.png\n"
      "menu File > Message box...\n"
      "expect-message Do you like these controls?\n"
      "answer Yes\n"
      "wait idle\n"
      "menu Help > About...\n"
      "expect-message Every standard control in one dialog.\n"
      "answer OK\n"
      "key Ctrl+D\n"
      "expect-title All Controls\n"
      "key Esc\n"
      "wait idle\n"
      "expect-title Controls Demo\n"
      "menu File > Exit\n";
  const Outcome run = WithScript(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");

  // The dialog as the user left it, and the main window's summary of its
  // values and of the answer.
  ExpectMatchesGolden(dir_ / "dialog.png", "all_controls.png");
  ExpectMatchesGolden(dir_ / "summary.png", "summary.png");
}

TEST_F(ControlsDemo, FailedStepEndsWithStatusThree) {
  const Outcome run = WithScript("menu File > Open dialog...\nexpect-text 114 Something else\n");
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.errors.find("script: line 2: control 114 shows \"Nothing chosen yet.\""),
            std::string::npos)
      << run.errors;
}

// A script in UTF-8 is the session's text inside; what it names on the host
// and what the harness says of it are the host's text again.
TEST_F(ControlsDemo, SnapshotNamesAndFailureMessagesAreHostText) {
  const fs::path png = dir_ / "\xC3\xA9t\xC3\xA9.png";  // été.png
  const Outcome run =
      WithScript("snapshot " + png.string() + "\nexpect-title Contr\xC3\xB4les\n");  // Contrôles
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(fs::exists(png)) << run.errors;
  EXPECT_NE(run.errors.find("script: line 2: title is \"Controls Demo\", not \"Contr\xC3\xB4les\""),
            std::string::npos)
      << run.errors;
}

TEST_F(ControlsDemo, WithoutInputTheSessionEndsCleanly) {
  const Outcome run = Start("ORVANTA_SCRIPT= ORVANTA_SNAPSHOT=");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.errors.find("no input left: ending the session"), std::string::npos) << run.errors;
}

TEST_F(ControlsDemo, SnapshotSettingWritesThePicture) {
  const fs::path png = dir_ / "end.png";
  const Outcome run = Start("ORVANTA_SCRIPT= ORVANTA_SNAPSHOT='" + png.string() + "'");
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string pixels = Pixels(png, "made");
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixels.rfind("P6\n1024 768\n255\n", 0), 0u);
}

}  // namespace
