// Profile files: reading and writing sections and keys the way Windows
// does, keeping every other line of the file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvanta/host.h"
#include "win16/kernel.h"

namespace fs = std::filesystem;

namespace {

class KernelProfiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "profiles-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    orvanta::SetSessionRoot(root_);
    windows_ = root_ + "/drive_c/WINDOWS";
  }
  void TearDown() override { fs::remove_all(root_); }

  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(windows_ + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(windows_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Read(const char* section, const char* key, const char* def = "?",
                   const char* file = "TEST.INI") {
    char buffer[128];
    int n = GetPrivateProfileString(section, key, def, buffer, sizeof buffer, file);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
    return buffer;
  }

  std::string root_, windows_;
};

TEST_F(KernelProfiles, ReadsValuesTheWindowsWay) {
  Put("Test.Ini",
      "; comment = not a key\n"
      "[Parameters]\r\n"
      "  DefaultDir =  C:\\FAX\\  \r\n"
      "Quoted=\"  spaced  \"\n"
      "Single='x'\n"
      "Half=\"open\n"
      "Empty=\n"
      "NoEquals\n"
      "DefaultDir=second\n"
      "[ Other ]\n"
      "count=42abc\n"
      "neg=-5\n"
      "word=70000\n"
      "text=abc\n"
      "[parameters]\n"
      "Late=hidden\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"PARAMETERS", "defaultdir", "C:\\FAX\\"},
      {"parameters", "QUOTED", "  spaced  "},
      {"Parameters", "Single", "x"},
      {"Parameters", "Half", "\"open"},
      {"Parameters", "Empty", ""},
      {"Parameters", "NoEquals", "?"},
      {"Parameters", "Late", "?"},  // only the first section of a name counts
      {"Other", "count", "42abc"},
      {"Missing", "count", "?"},
      {"Other", "missing", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.section, c.key), c.expected) << c.key;
  EXPECT_EQ(Read("Other", "missing", nullptr), "");

  // A value longer than the buffer is cut and the count says what was copied.
  char small[4];
  EXPECT_EQ(GetPrivateProfileString("Other", "text", "", small, 3, "TEST.INI"), 2);
  EXPECT_STREQ(small, "ab");
  EXPECT_EQ(GetPrivateProfileString("Other", "text", "", small, 0, "TEST.INI"), 0);

  struct IntCase {
    const char* key;
    int def;
    UINT expected;
  };
  for (IntCase c : {IntCase{"count", 7, 42}, IntCase{"neg", 7, 0},
                    IntCase{"word", 7, 70000 & 0xFFFF}, IntCase{"text", 7, 0},
                    IntCase{"missing", 7, 7}, IntCase{"missing", -1, static_cast<UINT>(-1)}})
    EXPECT_EQ(GetPrivateProfileInt("other", c.key, c.def, "test.ini"), c.expected) << c.key;
  EXPECT_EQ(GetPrivateProfileInt("Parameters", "Empty", 9, "TEST.INI"), 9u);
}

TEST_F(KernelProfiles, MissingFileGivesTheDefault) {
  EXPECT_EQ(Read("Any", "Key", "fallback", "NONE.INI"), "fallback");
  EXPECT_EQ(GetPrivateProfileInt("Any", "Key", 12, "NONE.INI"), 12u);
  EXPECT_EQ(Read("Any", "Key", "fallback", "Q:\\NONE.INI"), "fallback");
  EXPECT_FALSE(fs::exists(windows_ + "/NONE.INI"));
}

TEST_F(KernelProfiles, EnumeratesSectionsAndKeys) {
  Put("LIST.INI", "[One]\na=1\nB=2\n;c=3\nA=again\n[Two]\n[one]\nd=4\n");
  char buffer[64];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileString("ONE", nullptr, "", buffer, sizeof buffer, "LIST.INI"), 4);
  EXPECT_EQ(std::string(buffer, 5), std::string("a\0B\0\0", 5));
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "LIST.INI"), 8);
  EXPECT_EQ(std::string(buffer, 9), std::string("One\0Two\0\0", 9));
  EXPECT_EQ(GetPrivateProfileString("Two", nullptr, "x", buffer, sizeof buffer, "LIST.INI"), 0);
  EXPECT_EQ(std::string(buffer, 2), std::string("\0\0", 2));

  // Cut to fit: the list still ends in two NULs, the count is size - 2.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer, 6, "LIST.INI"), 4);
  EXPECT_EQ(std::string(buffer, 7), std::string("One\0\0\0#", 7));
}

TEST_F(KernelProfiles, WritesKeepEveryOtherLine) {
  const std::string original =
      "; the suite's settings\r\n"
      "[CONTROLLER]\r\n"
      "ViewProgram = C:\\OLD\\ZELTA_VW.EXE\r\n"
      "\r\n"
      "odd line without equals\r\n"
      "[USERINFO]\r\n"
      "SNAME=Ann\r\n"
      "; trailing comment\r\n"
      "\r\n"
      "[LAST]\r\n"
      "k=v\r\n";
  Put("COMAPP.INI", original);
  struct Step {
    const char* section;
    const char* key;
    const char* text;
  };
  const Step steps[] = {
      {"controller", "VIEWPROGRAM", "C:\\ORVANTA\\ZELTA_VW.EXE"},  // in place
      {"UserInfo", "SPHONE", "+33 1 23"},                          // after the last key
      {"PHONE BOOK", "FILENAME", "C:\\TELDIR.PHB"},                // a new section at the end
      {"LAST", "k", nullptr},                                      // delete a key
      {"NOSUCH", "k", nullptr},                                    // nothing to delete
  };
  for (const Step& s : steps)
    EXPECT_TRUE(WritePrivateProfileString(s.section, s.key, s.text, "comapp.ini")) << s.section;
  EXPECT_EQ(Get("COMAPP.INI"),
            "; the suite's settings\r\n"
            "[CONTROLLER]\r\n"
            "ViewProgram=C:\\ORVANTA\\ZELTA_VW.EXE\r\n"
            "\r\n"
            "odd line without equals\r\n"
            "[USERINFO]\r\n"
            "SNAME=Ann\r\n"
            "SPHONE=+33 1 23\r\n"
            "; trailing comment\r\n"
            "\r\n"
            "[LAST]\r\n"
            "\r\n"
            "[PHONE BOOK]\r\n"
            "FILENAME=C:\\TELDIR.PHB\r\n");
  EXPECT_EQ(Read("Phone Book", "filename", "?", "COMAPP.INI"), "C:\\TELDIR.PHB");

  EXPECT_TRUE(WritePrivateProfileString("userinfo", nullptr, nullptr, "COMAPP.INI"));
  EXPECT_EQ(Read("USERINFO", "SNAME", "?", "COMAPP.INI"), "?");
  EXPECT_EQ(Get("COMAPP.INI").find("trailing comment"), std::string::npos);
  EXPECT_NE(Get("COMAPP.INI").find("odd line without equals\r\n[LAST]"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(windows_))
    EXPECT_EQ(entry.path().filename().string().find(".COMAPP"), std::string::npos)
        << "temporary file left behind";
}

TEST_F(KernelProfiles, WritesCreateFilesAndRefuseWhatWouldNotReadBack) {
  EXPECT_TRUE(WritePrivateProfileString("Configuration", "LeftMargin", "10", "ZELTA_VW.INI"));
  EXPECT_EQ(Get("ZELTA_VW.INI"), "[Configuration]\r\nLeftMargin=10\r\n");
  EXPECT_EQ(GetPrivateProfileInt("CONFIGURATION", "leftmargin", 0, "zelta_vw.ini"), 10u);

  fs::create_directories(root_ + "/drive_c/Suite");
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "V", "C:\\SUITE\\Own.Ini"));
  EXPECT_TRUE(fs::exists(root_ + "/drive_c/Suite/Own.Ini"));
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "V", "C:\\NODIR\\Own.Ini"));

  struct Bad {
    const char* section;
    const char* key;
    const char* text;
  };
  for (Bad b : {Bad{"S]", "K", "V"}, Bad{"S", "K=1", "V"}, Bad{"S", "K", "V\r\nX=1"},
                Bad{"S\n", "K", "V"}, Bad{"S", "  ", "V"}, Bad{"S", ";K", "V"}})
    EXPECT_FALSE(WritePrivateProfileString(b.section, b.key, b.text, "ZELTA_VW.INI")) << b.key;
  EXPECT_EQ(Get("ZELTA_VW.INI"), "[Configuration]\r\nLeftMargin=10\r\n");
  EXPECT_FALSE(WritePrivateProfileString(nullptr, "K", "V", "ZELTA_VW.INI"));
}

TEST_F(KernelProfiles, WinIniThroughTheProfileFunctions) {
  char device[80];
  EXPECT_EQ(GetProfileString("windows", "spooler", ",,,", device, sizeof device), 3);
  EXPECT_STREQ(device, ",,,");
  EXPECT_EQ(GetProfileInt("intl", "iCountry", 0), 1u);
  EXPECT_TRUE(WriteProfileString("windows", "device", "Fax,FAXDRV,COM2:"));
  EXPECT_EQ(GetProfileString("Windows", "Device", "", device, sizeof device), 16);
  EXPECT_STREQ(device, "Fax,FAXDRV,COM2:");
  // Reads see the write at once, also through the private form.
  EXPECT_EQ(Read("windows", "device", "", "C:\\WINDOWS\\win.ini"), "Fax,FAXDRV,COM2:");
  EXPECT_NE(Get("WIN.INI").find("[windows]\r\nload=\r\nrun=\r\ndevice=Fax,FAXDRV,COM2:\r\n"),
            std::string::npos);
}

}  // namespace
