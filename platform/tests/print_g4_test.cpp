// The Group 4 coder against libtiff: the same rows coded by libtiff's own
// coder give the same bytes, and libtiff's decoder gives the rows back.
#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "print/g4_encoder.h"

namespace {

using orvanta::detail::G4Encoder;

// Rows with 1 for white, padded to 16 bits, as bitmaps keep them.
struct Rows {
  int width;
  int height;
  int stride;
  std::vector<uint8_t> bits;
  bool White(int x, int y) const { return (bits[y * stride + x / 8] >> (7 - x % 8)) & 1; }
};

// The same rows as a TIFF strip wants them: no padding, 0 for white.
std::vector<uint8_t> TiffRows(const Rows& r) {
  const int bytes = (r.width + 7) / 8;
  std::vector<uint8_t> out(static_cast<size_t>(bytes) * r.height, 0);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      if (!r.White(x, y)) out[y * bytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  return out;
}

std::string TempTiff() {
  std::string path = ::testing::TempDir() + "g4-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd >= 0) ::close(fd);
  return path;
}

TIFF* Create(const std::string& path, const Rows& r) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, r.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, r.height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, r.height);
  return tiff;
}

std::vector<uint8_t> LibtiffCoded(const Rows& r) {
  const std::string path = TempTiff();
  TIFF* tiff = Create(path, r);
  std::vector<uint8_t> rows = TiffRows(r);
  TIFFWriteEncodedStrip(tiff, 0, rows.data(), static_cast<tmsize_t>(rows.size()));
  TIFFClose(tiff);
  tiff = TIFFOpen(path.c_str(), "r");
  uint64_t* counts = nullptr;
  TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts);
  std::vector<uint8_t> coded(counts[0]);
  TIFFReadRawStrip(tiff, 0, coded.data(), static_cast<tmsize_t>(coded.size()));
  TIFFClose(tiff);
  ::unlink(path.c_str());
  return coded;
}

std::vector<uint8_t> LibtiffDecoded(const std::vector<uint8_t>& coded, const Rows& r) {
  const std::string path = TempTiff();
  TIFF* tiff = Create(path, r);
  TIFFWriteRawStrip(tiff, 0, const_cast<uint8_t*>(coded.data()),
                    static_cast<tmsize_t>(coded.size()));
  TIFFClose(tiff);
  tiff = TIFFOpen(path.c_str(), "r");
  std::vector<uint8_t> rows(static_cast<size_t>((r.width + 7) / 8) * r.height, 0);
  const tmsize_t n = TIFFReadEncodedStrip(tiff, 0, rows.data(), static_cast<tmsize_t>(rows.size()));
  TIFFClose(tiff);
  ::unlink(path.c_str());
  if (n != static_cast<tmsize_t>(rows.size())) rows.clear();
  return rows;
}

TEST(G4Encoder, CodesAsLibtiffDoesAndDecodesBack) {
  TIFFSetWarningHandler(nullptr);
  struct Case {
    const char* what;
    int width;
    int height;
  } const cases[] = {
      {"noise", 1, 9},      {"noise", 7, 5},    {"noise", 63, 20},       {"noise", 65, 20},
      {"sparse", 1728, 60}, {"bars", 2330, 40}, {"long runs", 6000, 12}, {"blank", 4800, 3},
      {"dither", 2400, 50}, {"black", 130, 4},
  };
  std::mt19937 random(17);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.width));
    Rows r{c.width, c.height, (c.width + 15) / 16 * 2, {}};
    r.bits.assign(static_cast<size_t>(r.stride) * r.height, 0xFF);
    for (int y = 0; y < r.height; ++y) {
      for (int x = 0; x < r.width; ++x) {
        const std::string what = c.what;
        bool black = false;
        if (what == "noise") black = random() % 2;
        if (what == "sparse") black = random() % 40 == 0;
        if (what == "bars") black = (x / (1 + y % 9)) % 2 == 0;
        if (what == "long runs") black = x > 700 + 13 * y && x < 3400 + 150 * y;
        if (what == "dither") black = ((x * 7 + y * 3) & 7) < 3;
        if (what == "black") black = true;
        if (black) r.bits[y * r.stride + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
      }
      // Whatever is in the padding does not count.
      for (int x = r.width; x < r.stride * 8; ++x)
        if (random() % 2) r.bits[y * r.stride + x / 8] ^= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    std::vector<uint8_t> coded;
    G4Encoder encoder(r.width, coded);
    for (int y = 0; y < r.height; ++y)
      encoder.EncodeRow(&r.bits[static_cast<size_t>(y) * r.stride], r.stride);
    encoder.Finish();
    EXPECT_EQ(coded, LibtiffCoded(r));
    EXPECT_EQ(LibtiffDecoded(coded, r), TiffRows(r));
  }
}

}  // namespace
