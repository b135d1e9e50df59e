// A fresh session and a freshly loaded library state for every test, with
// helpers that read and write the session's files on the host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "library_state.h"
#include "orvanta/host.h"
#include "orvanta/testing.h"
#include "win16/win16.h"

namespace teldir_test {

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    const char* base = std::getenv("ORVANTA_ROOT");
    root_ = std::filesystem::path(base ? base : "/tmp") / "teldir" / name;
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "drive_c" / "WINDOWS");
    orvanta::SetSessionRoot(root_.string());
    teldir::ReleaseLibraryState();
    orvanta::testing::ClearFaults();
    orvanta::testing::ClearRecords();
  }
  void TearDown() override {
    orvanta::testing::ClearFaults();
    teldir::ReleaseLibraryState();
  }

  std::string Host(const char* dosPath) const {
    auto host = orvanta::HostPathOf(dosPath);
    EXPECT_TRUE(host.has_value()) << dosPath;
    return host.value_or("");
  }
  void WriteFile(const char* dosPath, const std::string& bytes) const {
    const std::filesystem::path host = Host(dosPath);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
  }
  std::optional<std::string> ReadFile(const char* dosPath) const {
    std::ifstream in(Host(dosPath), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const char* dosPath) const { return std::filesystem::exists(Host(dosPath)); }
  void WriteComAppIni(const std::string& text) const { WriteFile("C:\\WINDOWS\\COMAPP.INI", text); }
  std::string Setting(const char* section, const char* key) const {
    char value[256] = {};
    GetPrivateProfileString(section, key, "", value, sizeof value, "COMAPP.INI");
    return value;
  }
  // The one message box shown since the last call, as text | caption | style.
  static std::string OnlyMessage() {
    const auto boxes = orvanta::testing::MessageBoxes();
    orvanta::testing::ClearRecords();
    if (boxes.size() != 1) return std::to_string(boxes.size()) + " boxes";
    std::string shown = boxes[0].text;
    shown += " | ";
    shown += boxes[0].caption;
    shown += " | ";
    shown += std::to_string(boxes[0].style);
    return shown;
  }
  static size_t MessageCount() { return orvanta::testing::MessageBoxes().size(); }

  std::filesystem::path root_;
};

}  // namespace teldir_test
