// The first argument decides: help and version end the program with their
// text on stdout, a refused option with the usage on stderr; everything else
// is left to the program, from the right argument on.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "orvanta/command_line.h"

namespace {

using orvanta::OtherOptions;
using orvanta::ProgramUsage;

struct Captured {
  orvanta::StandardOptions result;
  std::string out;
  std::string err;
};

std::string Contents(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

Captured Read(std::vector<std::string> words, OtherOptions other) {
  const ProgramUsage usage{"prog", "prog [-P] FILE\nprog --list", "Shows a file.\n", other};
  words.insert(words.begin(), "/usr/bin/prog");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Captured c;
  c.result =
      orvanta::ReadStandardOptions(static_cast<int>(words.size()), argv.data(), usage, out, err);
  c.out = Contents(out);
  c.err = Contents(err);
  return c;
}

const std::string kSynopsis = "usage: prog [-P] FILE\n       prog --list\n";

TEST(StandardOptions, HelpAndVersionEndTheProgramWithTheirTextOnStdout) {
  for (OtherOptions other : {OtherOptions::Refused, OtherOptions::Own}) {
    const Captured help = Read({"--help", "x.tif"}, other);
    EXPECT_EQ(help.result.exitStatus, std::optional<int>(0));
    EXPECT_EQ(help.out.rfind(kSynopsis + "\nShows a file.\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    const Captured version = Read({"--version"}, other);
    EXPECT_EQ(version.result.exitStatus, std::optional<int>(0));
    EXPECT_EQ(version.out, std::string("prog ") + orvanta::SuiteVersion() + "\n");
    EXPECT_EQ(version.err, "");
  }
}

TEST(StandardOptions, OnlyTheFirstArgumentIsLookedAt) {
  struct Case {
    std::vector<std::string> words;
    OtherOptions other;
    std::optional<int> status;
    int firstArgument;
  };
  const Case cases[] = {
      {{}, OtherOptions::Refused, std::nullopt, 1},
      {{"-P", "x.tif"}, OtherOptions::Refused, std::nullopt, 1},
      {{"x.tif", "--help"}, OtherOptions::Refused, std::nullopt, 1},
      {{"--", "--help"}, OtherOptions::Refused, std::nullopt, 2},  // a file named --help
      {{"--", "--bogus"}, OtherOptions::Refused, std::nullopt, 2},
      {{"--bogus"}, OtherOptions::Refused, 2, 1},
      {{"--help=1"}, OtherOptions::Refused, 2, 1},
      {{"--page", "2"}, OtherOptions::Own, std::nullopt, 1},  // the program's own to judge
      {{"--"}, OtherOptions::Own, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    const std::string shown = c.words.empty() ? "(none)" : c.words[0];
    const Captured got = Read(c.words, c.other);
    EXPECT_EQ(got.result.exitStatus, c.status) << shown;
    EXPECT_EQ(got.result.firstArgument, c.firstArgument) << shown;
    EXPECT_EQ(got.out, "") << shown;
    if (c.status) {
      EXPECT_EQ(got.err.rfind("prog: unknown option " + c.words[0] + "\n" + kSynopsis, 0), 0u)
          << got.err;
    } else {
      EXPECT_EQ(got.err, "") << shown;
    }
  }
}

TEST(StandardOptions, HelpThatCannotBeWrittenFails) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::string word = "--help";
  char* argv[] = {word.data(), word.data(), nullptr};
  const ProgramUsage usage{"prog", "prog FILE", "", OtherOptions::Refused};
  EXPECT_EQ(orvanta::ReadStandardOptions(2, argv, usage, full, stderr).exitStatus,
            std::optional<int>(1));
  std::fclose(full);
}

}  // namespace
