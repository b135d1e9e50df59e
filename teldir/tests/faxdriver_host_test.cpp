// faxdriver-host as the fax printer driver runs it: the library loaded with
// dlopen, a script for the user, and what the host prints of the buffer.
#include <cstdio>
#include <fstream>

#include "teldir_test_support.h"

#ifdef FAXDRIVER_HOST

namespace {

struct HostSession {
  const char* name;
  std::string arguments;
  std::string script;
  std::string output;
  int exitCode;
};

void PrintTo(const HostSession& session, std::ostream* out) { *out << session.name; }

const std::vector<HostSession>& Sessions() {
  static const std::vector<HostSession> sessions{
      {"TypedNumber", "", "type 0 12 34\nclick 1\n",
       "result 1\ndestination 01234\nsend-time URGENT\nguards intact\n", 0},
      {"TypedNumberAndName", "", "type 0 12 34\nkey Tab\ntype J. Doe\nclick 1\n",
       "result 1\ndestination C:\\DLST0001.TPB\nsend-time URGENT\nguards intact\n"
       "line J. Doe\t01234\n",
       0},
      {"AllEntriesAtAChosenTime", "--clock \"1994-05-03 09:05\"", "click 303\nclick 301\nclick 1\n",
       "result 1\ndestination C:\\DLST0001.TPB\nsend-time 94-05-03-09:05\nguards intact\n"
       "line Jones\t056\nline Smith\t1234\n",
       0},
      {"Abort", "", "click 2\n", "result 0\ndestination (none)\nsend-time URGENT\nguards intact\n",
       1},
      {"NullBuffer", "--null-buffer", "",
       "result 0\ndestination (none)\nsend-time (none)\nguards intact\n", 1},
  };
  return sessions;
}

class HostSessionTest : public teldir_test::SessionTest,
                        public ::testing::WithParamInterface<HostSession> {};

TEST_P(HostSessionTest, PrintsTheBufferAndTheList) {
  const HostSession& session = GetParam();
  WriteFile("C:\\TELDIR.PHB", "Smith\t12 34\r\nJones\t(0) 5-6\r\n");
  const std::filesystem::path script = root_ / "session.script";
  std::ofstream(script) << session.script;
  std::string command = "ORVANTA_ROOT='" + root_.string() + "' ";
  if (!session.script.empty()) command += "ORVANTA_SCRIPT='" + script.string() + "' ";
  command += std::string("'") + FAXDRIVER_HOST + "' " + session.arguments + " 2>/dev/null";
  FILE* host = popen(command.c_str(), "r");
  ASSERT_NE(host, nullptr);
  std::string output;
  char chunk[256];
  while (size_t n = std::fread(chunk, 1, sizeof chunk, host)) output.append(chunk, n);
  const int status = pclose(host);
  EXPECT_EQ(output, session.output);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), session.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Sessions, HostSessionTest, ::testing::ValuesIn(Sessions()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace

#endif
