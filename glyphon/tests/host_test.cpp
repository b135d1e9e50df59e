// Runs glyphon-host in a session of its own, as the communication
// application would run, and judges its output with g3topbm.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "g3_judge.h"

namespace {

struct HostRun {
  int exitCode = -1;
  std::string output;
};

HostRun RunHost(const std::string& root, const std::string& arguments) {
  const std::string command = "ORVANTA_ROOT=" + root + " " GLYPHON_HOST " " + arguments;
  HostRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string MakeSession(const std::string& name, const std::string& winIni) {
  const std::string root = glyphon_test::TempPath(name);
  mkdir(root.c_str(), 0755);
  mkdir((root + "/drive_c").c_str(), 0755);
  mkdir((root + "/drive_c/WINDOWS").c_str(), 0755);
  std::ofstream(root + "/drive_c/WINDOWS/WIN.INI") << winIni;
  std::ofstream(root + "/drive_c/WINDOWS/COMAPP.INI")
      << "[USERINFO]\r\nSNAME=Sender Name Nineteen\r\nSPHONE=+33 1 23 45 67 89\r\n";
  return root;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Expected(const char* format, bool french) {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char date[32];
  if (french)
    std::snprintf(date, sizeof date, format, t.tm_mday, t.tm_mon + 1, t.tm_year % 100);
  else
    std::snprintf(date, sizeof date, format, t.tm_year % 100, t.tm_mon + 1, t.tm_mday);
  return date;
}

TEST(Host, FrenchAndEnglishHeadersDecode) {
  struct Case {
    const char* winIni;
    bool french;
    const char* args;
  };
  const Case cases[] = {
      {"[intl]\r\niCountry=33\r\n", true, "--fine --page 2 --pages 5"},
      {"[intl]\r\niCountry=49\r\n", false, ""},
      {"[windows]\r\n", false, "--fine"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winIni);
    const std::string root = MakeSession("session" + std::to_string(index++), c.winIni);
    const std::string raw = root + "/out.raw";
    const std::string pbm = root + "/out.pbm";
    HostRun run = RunHost(root, std::string(c.args) + " --to-name Dupont --to-number 0102 --raw " +
                                    raw + " --pbm " + pbm);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("status 1"), std::string::npos);
    const std::string header = run.output.substr(run.output.find("header ") + 7);
    if (c.french) {
      // The 20-byte setting keeps 19 characters, in a 20-column field.
      EXPECT_EQ(
          header.rfind("       De : Sender Name Ninetee  +33 1 23 45 67 89      Vers : Dupont ", 0),
          0u)
          << header;
      EXPECT_NE(header.find(Expected("%02d/%02d/%02d", true)), std::string::npos) << header;
      EXPECT_NE(header.find("Page 02/05"), std::string::npos);
    } else {
      EXPECT_EQ(
          header.rfind("       From : Sender Name Ninetee  +33 1 23 45 67 89      To : Dupont ", 0),
          0u)
          << header;
      EXPECT_NE(header.find(Expected("%02d/%02d/%02d", false)), std::string::npos) << header;
    }
    std::vector<uint8_t> stream = ReadAll(raw);
    ASSERT_GE(stream.size(), 2u);
    stream.resize(stream.size() - 2);
    stream.insert(stream.end(), {0x00, 0x08});
    glyphon_test::Pbm decoded = glyphon_test::DecodeWithG3topbm(glyphon_test::UndoDle(stream));
    glyphon_test::Pbm rendered = glyphon_test::ReadPbm(pbm);
    ASSERT_EQ(rendered.width, 1728);
    ASSERT_EQ(decoded.width, 1728);
    ASSERT_GE(decoded.height, rendered.height);
    decoded.bits.resize(rendered.bits.size());
    EXPECT_EQ(decoded.bits, rendered.bits);
  }
}

TEST(Host, AbortExitsWithFailure) {
  const std::string root = MakeSession("abort", "[intl]\r\niCountry=1\r\n");
  HostRun run = RunHost(root, "--abort-after 3");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("status 0"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("length 0"), std::string::npos) << run.output;
}

}  // namespace
