// The main of every test program. Each test process gets a session root of
// its own (a fresh folder, mode 0700, under /tmp/orvanta-tests-<build>/), so
// that tests run side by side with `ctest -j` never see each other's files.
// The root is named in ORVANTA_ROOT, which the programs the tests start
// inherit; the tests' scratch files (TEST_TMPDIR) go there too. It is
// removed when every test of the process passed and kept, with its place
// said on stderr, when one failed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A test process started by another (a death test's child) works in the
// root of the process that started it and leaves it to that one.
constexpr char kOwnerVariable[] = "ORVANTA_TEST_ROOT";

struct PrivateRoot {
  std::string path;
  bool owned = false;
};

PrivateRoot& Root() {
  static PrivateRoot root;
  return root;
}

// Runs before every other constructor of the program: a library that
// starts the session while it is loaded must already find the root.
__attribute__((constructor(101))) void MakePrivateRoot() {
  PrivateRoot& root = Root();
  if (const char* inherited = std::getenv(kOwnerVariable); inherited != nullptr) {
    root.path = inherited;
    ::setenv("ORVANTA_ROOT", inherited, 1);
    ::setenv("TEST_TMPDIR", inherited, 1);
    return;
  }
  const std::filesystem::path sessions = ORVANTA_TEST_SESSIONS_DIR;
  std::error_code ec;
  std::filesystem::create_directories(sessions, ec);
  std::string pattern =
      (sessions / (std::string(program_invocation_short_name) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "test main: cannot make a session root in %s: %s\n", sessions.c_str(),
                 std::strerror(errno));
    std::exit(2);
  }
  root.path = pattern;
  root.owned = true;
  ::setenv("ORVANTA_ROOT", root.path.c_str(), 1);
  ::setenv(kOwnerVariable, root.path.c_str(), 1);
  // Scratch files of the tests (::testing::TempDir()) stay in the root too,
  // so that fixed names cannot meet another run's.
  ::setenv("TEST_TMPDIR", root.path.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  const PrivateRoot& root = Root();
  if (root.owned) {
    if (result == 0) {
      std::error_code ec;
      std::filesystem::remove_all(root.path, ec);
    } else {
      std::fprintf(stderr, "test main: session root kept in %s\n", root.path.c_str());
    }
  }
  return result;
}
