// What a run maps, as the dynamic linker reports it (LD_DEBUG=files): a
// command-line tool maps the platform library and the C and C++ run time
// only; a headless viewer that draws text and writes a snapshot adds the
// FreeType and PNG modules and what they need, never the window system or
// fontconfig.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& text) { return "'" + text + "'"; }

std::string Name(const std::string& path) { return fs::path(path).filename().string(); }

// The run time every program of the suite maps, and a sanitised build's own.
bool IsBase(const std::string& name) {
  static const std::set<std::string> base{"libc.so.6",      "libm.so.6",
                                          "libstdc++.so.6", "libgcc_s.so.1",
                                          "libmspack.so.0", "liborvanta-platform.so"};
  return base.count(name) != 0 || name.rfind("libasan.so", 0) == 0 ||
         name.rfind("libubsan.so", 0) == 0;
}

class LoadedLibrariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvanta-loaded-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The names of the objects a command maps, from the linker's report.
  std::set<std::string> Loaded(const std::string& command) {
    const fs::path report = dir_ / "ld";
    const std::string line = "cd " + Quote(dir_.string()) +
                             " && LD_DEBUG=files LD_DEBUG_OUTPUT=" + Quote(report.string()) + " " +
                             command + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().rfind("ld.", 0) != 0) continue;
      std::ifstream in(entry.path());
      // "file=NAME [0];  needed by ..." for each object mapped.
      for (std::string text; std::getline(in, text);) {
        const size_t start = text.find("file=");
        const size_t end = start == std::string::npos ? start : text.find(" [", start);
        if (end != std::string::npos) names.insert(Name(text.substr(start + 5, end - start - 5)));
      }
      fs::remove(entry.path());
    }
    return names;
  }

  // A module and the libraries it needs, as ldd lists them.
  static std::set<std::string> ModuleAndNeeds(const std::string& module) {
    const fs::path path = fs::path(HOST_MODULES_DIR) / ("liborvanta-" + module + ".so");
    std::set<std::string> names{path.filename().string()};
    FILE* ldd = popen(("ldd " + Quote(path.string())).c_str(), "r");
    if (ldd == nullptr) return names;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, ldd) != nullptr) {
      std::istringstream words(buffer);
      std::string first;
      words >> first;
      names.insert(Name(first));
    }
    pclose(ldd);
    return names;
  }

  fs::path dir_;
};

TEST_F(LoadedLibrariesTest, Fax2pbmMapsTheRunTimeOnly) {
  const std::set<std::string> loaded =
      Loaded(std::string(FAX2PBM_PATH) + " " + Quote(std::string(SAMPLES_DIR) + "/letter.tif") +
             " page.pbm");
  ASSERT_TRUE(fs::exists(dir_ / "page.pbm"));
  EXPECT_EQ(loaded.count("liborvanta-platform.so"), 1u) << "no report from the linker";
  for (const std::string& name : loaded) EXPECT_TRUE(IsBase(name)) << name;
}

TEST_F(LoadedLibrariesTest, HeadlessViewerMapsFreeTypeAndPngOnly) {
  std::ofstream(dir_ / "run.script") << "snapshot shown.png\nmenu File > Exit\n";
  const std::set<std::string> loaded =
      Loaded("ORVANTA_DISPLAY=headless ORVANTA_ROOT=" + Quote((dir_ / "root").string()) +
             " ORVANTA_SCRIPT=run.script " + ZELTA_VW_PATH + " " +
             Quote(std::string(SAMPLES_DIR) + "/letter.tif"));
  ASSERT_TRUE(fs::exists(dir_ / "shown.png"));
  std::set<std::string> allowed = ModuleAndNeeds("freetype");
  allowed.merge(ModuleAndNeeds("png"));
  EXPECT_EQ(loaded.count("liborvanta-freetype.so"), 1u);
  for (const std::string& name : loaded)
    EXPECT_TRUE(IsBase(name) || allowed.count(name) != 0) << name;
}

}  // namespace
