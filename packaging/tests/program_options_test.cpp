// Every program answers --help and --version and refuses an option it does
// not know, each before anything of its Windows session exists; the viewer
// reads every other word as its Windows command line.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Program {
  std::string name;
  std::string path;
};

// PROGRAM_TABLE: "name=path|name=path|..." of every program the build makes.
std::vector<Program> Programs() {
  std::vector<Program> programs;
  std::stringstream table(PROGRAM_TABLE);
  for (std::string entry; std::getline(table, entry, '|');) {
    const size_t equals = entry.find('=');
    if (equals != std::string::npos)
      programs.push_back({entry.substr(0, equals), entry.substr(equals + 1)});
  }
  return programs;
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProgramOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = fs::path(::testing::TempDir()) / name;
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }

  fs::path SessionRoot() const { return folder_ / "session"; }

  // Runs `path` in the test's folder with a session root of its own, no
  // display, and `extra` in the environment.
  Outcome Run(const std::string& path, std::vector<std::string> words,
              std::vector<std::string> extra = {}) const {
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + folder_.string(),
                                            "ORVANTA_ROOT=" + SessionRoot().string(),
                                            "LANG=C.UTF-8"};
    environment.insert(environment.end(), extra.begin(), extra.end());
    words.insert(words.begin(), path);
    std::vector<char*> argv, envp;
    for (std::string& w : words) argv.push_back(w.data());
    for (std::string& e : environment) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    const fs::path out = folder_ / "stdout", err = folder_ / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    pid_t child = -1;
    Outcome outcome;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
      int status = 0;
      while (waitpid(child, &status, 0) < 0) {
      }
      outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = Slurp(out);
    outcome.err = Slurp(err);
    return outcome;
  }

  fs::path folder_;
};

TEST_F(ProgramOptions, HelpVersionAndUnknownOptionsBeforeTheSession) {
  const std::vector<Program> programs = Programs();
  ASSERT_GE(programs.size(), 6u) << PROGRAM_TABLE;
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    const std::string usage = "usage: " + p.name;

    const Outcome help = Run(p.path, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(usage, 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    const Outcome version = Run(p.path, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, p.name + " " + SUITE_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    const Outcome unknown = Run(p.path, {"--no-such-option"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(("\n" + unknown.err).find("\n" + usage), std::string::npos) << unknown.err;

    EXPECT_FALSE(fs::exists(SessionRoot())) << "the session was started";
  }
}

// A file whose name begins with "--" is reached after "--" or by a path.
TEST_F(ProgramOptions, ViewerTakesEveryOtherWordAsItsCommandLine) {
  fs::create_directories(folder_ / "my faxes");
  fs::copy_file(fs::path(SAMPLES_DIR) / "letter.tif", folder_ / "--letter.tif");
  fs::copy_file(fs::path(SAMPLES_DIR) / "letter.tif", folder_ / "my faxes" / "letter one.tif");
  struct Case {
    std::vector<std::string> words;
    std::string shownName;
  };
  const Case cases[] = {
      {{"--", "--letter.tif"}, "--LETTER.TIF"},
      {{"./--letter.tif"}, "--LETTER.TIF"},
      {{(folder_ / "my faxes" / "letter one.tif").string()}, "LETTER ONE.TIF"},
      {{"my faxes/letter one.tif"}, "LETTER ONE.TIF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    const fs::path script = folder_ / "look.script";
    std::ofstream(script) << "expect-title Zelta View - " << c.shownName
                          << "  Page 1/2  High Resolution\nmenu File > Exit\n";
    const Outcome shown = Run(ZELTA_VW_PATH, c.words,
                              {"ORVANTA_DISPLAY=headless", "ORVANTA_SCRIPT=" + script.string()});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "");
  }
}

}  // namespace
