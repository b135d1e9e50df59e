// Helpers of the printing tests: a session of their own with printers in
// its WIN.INI, page pictures to draw, the band loop a program runs, and the
// poppler tools that read the PDF files back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "orvanta/host.h"
#include "orvanta/print_recording.h"
#include "orvanta/testing.h"
#include "win16/win16.h"

namespace print_test {

namespace fs = std::filesystem;

// A monochrome picture: rows top first, 1 for white, as GetBitmapBits.
struct Picture {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::vector<uint8_t> bits;

  Picture() = default;
  Picture(int w, int h) : width(w), height(h), stride((w + 15) / 16 * 2) {
    bits.assign(static_cast<size_t>(stride) * h, 0xFF);
  }
  bool White(int x, int y) const { return (bits[y * stride + x / 8] >> (7 - x % 8)) & 1; }
  void Set(int x, int y, bool white) {
    uint8_t& b = bits[y * stride + x / 8];
    b = white ? (b | (0x80 >> (x % 8))) : (b & ~(0x80 >> (x % 8)));
  }
};

// Text-like lines of short runs with a dithered grey block: every kind of
// change the coder meets.
inline Picture SamplePicture(int width, int height, unsigned seed) {
  Picture p(width, height);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool black;
      if (y < height / 2)
        black = y % 12 < 8 && random() % 3 == 0;
      else
        black = ((x ^ y) & 3) == 0 || (x / 7 + y / 5) % 9 == 0;
      p.Set(x, y, !black);
    }
  }
  return p;
}

// A picture as a bitmap selected into a memory DC.
class PictureDc {
 public:
  explicit PictureDc(const Picture& p)
      : bitmap_(CreateBitmap(p.width, p.height, 1, 1, p.bits.data())),
        dc_(CreateCompatibleDC(0)),
        old_(SelectObject(dc_, bitmap_)) {}
  PictureDc(int width, int height) : PictureDc(Picture(width, height)) {}
  ~PictureDc() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC Dc() const { return dc_; }
  Picture Read(int width, int height) const {
    Picture p(width, height);
    GetBitmapBits(bitmap_, static_cast<LONG>(p.bits.size()), p.bits.data());
    return p;
  }

 private:
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ old_;
};

// What a program draws on a page: called once for the whole page or once a
// band, with the DC and the band (device coordinates).
using PageDrawing = std::function<void(HDC, const RECT&)>;

inline bool EmptyBand(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// A page by bands, as a program prints: NEXTBAND until the band is empty,
// drawing into each. The first result that is not positive, or 1.
inline int PrintPageByBands(HDC printer, const PageDrawing& draw, int* bands = nullptr) {
  int count = 0;
  for (;;) {
    RECT band{};
    const int result = Escape(printer, NEXTBAND, 0, nullptr, &band);
    if (result <= 0) return result;
    if (EmptyBand(band)) break;
    ++count;
    POINT corners[2] = {{band.left, band.top}, {band.right, band.bottom}};
    DPtoLP(printer, corners, 2);
    draw(printer, band);
  }
  if (bands != nullptr) *bands = count;
  return 1;
}

// The page as the drawing makes it on a memory bitmap of the same size.
inline Picture DrawnPage(int width, int height, const PageDrawing& draw) {
  PictureDc page(width, height);
  const RECT whole{0, 0, width, height};
  draw(page.Dc(), whole);
  return page.Read(width, height);
}

// The recording's pages put together from their bands.
inline std::vector<Picture> RecordedPages(const orvanta::testing::PrintRecording& r) {
  std::vector<Picture> pages;
  for (const orvanta::testing::RecordedBand& band : r.bands) {
    if (band.page > static_cast<int>(pages.size())) pages.resize(band.page);
    Picture& page = pages[band.page - 1];
    if (page.width == 0) page = Picture(band.rect.right, 0);
    if (page.height < band.rect.bottom) {
      page.height = band.rect.bottom;
      page.bits.resize(static_cast<size_t>(page.stride) * page.height, 0xFF);
    }
    for (int y = 0; y < band.rect.bottom - band.rect.top; ++y)
      std::copy_n(&band.bits[static_cast<size_t>(y) * band.stride], page.stride,
                  &page.bits[static_cast<size_t>(band.rect.top + y) * page.stride]);
  }
  return pages;
}

// Bits that differ within the width (the padding does not count).
inline long DifferentPixels(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) n += a.White(x, y) != b.White(x, y);
  return n;
}

inline std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a shell command; its standard output, and whether it exited 0.
inline bool RunCommand(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  std::string text;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, n);
  const int status = ::pclose(pipe);
  if (output != nullptr) *output = text;
  return status == 0;
}

// A PBM file (P4) as a picture; black is 1 there, white 1 here.
inline Picture ReadPbm(const fs::path& path) {
  const std::string data = Slurp(path);
  std::istringstream in(data);
  std::string magic;
  int width = 0;
  int height = 0;
  in >> magic >> width >> height;
  in.get();
  Picture p(width, height);
  if (magic != "P4") return Picture();
  const int rowBytes = (width + 7) / 8;
  const size_t at = static_cast<size_t>(in.tellg());
  if (data.size() < at + static_cast<size_t>(rowBytes) * height) return Picture();
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < rowBytes; ++i)
      p.bits[static_cast<size_t>(y) * p.stride + i] =
          static_cast<uint8_t>(~data[at + static_cast<size_t>(y) * rowBytes + i]);
  // The padding of a row stays 0, as in a bitmap.
  if (width % 16 != 0) {
    for (int y = 0; y < height; ++y)
      for (int x = width; x < p.stride * 8; ++x) p.Set(x, y, false);
  }
  return p;
}

// A session of its own, with no CUPS server unless a test starts one.
class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "print-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ::setenv("CUPS_SERVER", (root_ / "no-cups.sock").c_str(), 1);
    orvanta::SetSessionRoot(root_.string());
    orvanta::testing::ClearRecordings();
    driveC_ = root_ / "drive_c";
  }
  void TearDown() override {
    orvanta::testing::ClearRecordings();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // A printer of [devices], with settings in its own section.
  static void AddPrinter(const std::string& device, const std::string& driver,
                         const std::string& port,
                         const std::vector<std::pair<std::string, std::string>>& settings = {}) {
    WriteProfileString("devices", device.c_str(), (driver + "," + port).c_str());
    WriteProfileString("PrinterPorts", device.c_str(), (driver + "," + port + ",15,45").c_str());
    const std::string section = device + "," + port;
    for (const auto& [key, value] : settings)
      WriteProfileString(section.c_str(), key.c_str(), value.c_str());
  }

  fs::path root_;
  fs::path driveC_;
};

}  // namespace print_test
