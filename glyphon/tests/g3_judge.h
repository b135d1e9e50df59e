// Lets netpbm's g3topbm judge coded lines: the modem stream's DLE doubling
// is undone, the bits are read least significant first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace glyphon_test {

inline std::vector<uint8_t> UndoDle(const std::vector<uint8_t>& stream) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < stream.size(); ++i) {
    out.push_back(stream[i]);
    if (stream[i] == 0x10 && i + 1 < stream.size() && stream[i + 1] == 0x10) ++i;
  }
  return out;
}

struct Pbm {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;  // rows of width/8 bytes, 1 = black
};

inline std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/glyphon_" + std::to_string(::getpid()) + "_" + name;
}

inline Pbm ReadPbm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Pbm pbm;
  std::string magic;
  in >> magic >> pbm.width >> pbm.height;
  in.get();
  pbm.bits.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(magic, "P4");
  return pbm;
}

// Decodes a de-DLE'd stream with g3topbm.
inline Pbm DecodeWithG3topbm(const std::vector<uint8_t>& coded) {
  const std::string g3 = TempPath("judge.g3");
  const std::string pbm = TempPath("judge.pbm");
  {
    std::ofstream out(g3, std::ios::binary);
    out.write(reinterpret_cast<const char*>(coded.data()), static_cast<long>(coded.size()));
  }
  const std::string command = "g3topbm -reversebits " + g3 + " > " + pbm + " 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  Pbm result = ReadPbm(pbm);
  std::remove(g3.c_str());
  std::remove(pbm.c_str());
  return result;
}

}  // namespace glyphon_test
