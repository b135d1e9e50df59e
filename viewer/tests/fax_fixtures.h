// Test fixtures for fax files: 1-bit images, PBM files, hand-built TIFF
// files, and the outside tools that make and read real fax files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "win16/win16.h"

namespace fax_fixtures {

// A 1-bit image, rows top first, 1 = black, bits past the width 0.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;

  Image() = default;
  Image(int w, int h);
  size_t RowBytes() const { return (static_cast<size_t>(width) + 7) / 8; }
  uint8_t* Row(int y) { return bits.data() + RowBytes() * static_cast<size_t>(y); }
  const uint8_t* Row(int y) const { return bits.data() + RowBytes() * static_cast<size_t>(y); }
  bool Pixel(int x, int y) const { return (Row(y)[x / 8] >> (7 - x % 8)) & 1; }
  void SetPixel(int x, int y) { Row(y)[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8)); }
  void FillRow(int y, bool black);
  void Invert();
  bool operator==(const Image&) const = default;
};

// The top-left part of `page` that a window of w x h shows 1:1.
Image TopLeft(const Image& page, int w, int h);

// The first row where a and b differ (or -1), for readable failures.
int FirstDifferentRow(const Image& a, const Image& b);

// A page with varied runs on every row: short and long, at both edges,
// with the rows' seed mixed in so that no two pages look alike.
Image TestPattern(int width, int height, unsigned seed);

// A fresh directory under the test temp dir.
std::string MakeTempDir();
void RemoveTree(const std::string& dir);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// Runs `command` with sh; its exit status (-1 when it did not run).
int RunShell(const std::string& command);
// Runs `command`, giving its standard output.
std::string RunCapture(const std::string& command, int* status = nullptr);
// The path quoted for sh.
std::string Quote(const std::string& text);

std::optional<Image> ReadPbm(const std::string& path);
void WritePbm(const std::string& path, const Image& image);

// The page image the viewer holds for a page whose coded lines are the rows
// of `decoded` (a decode by an outside tool): line 0 is the empty line of
// the first EOL, so row k of the page holds coded line k + 1 ... until the
// last received line `lastLine`, which and whose rows below are blank
// (black when `blankBlack`). Standard resolution doubles every row.
Image ViewerPage(const Image& decoded, bool fine, int lastLine, bool blankBlack = false);

// A TIFF file built field by field, in either byte order.
struct TiffField {
  uint16_t tag;
  uint16_t type;                 // 3 SHORT, 4 LONG, 5 RATIONAL
  std::vector<uint32_t> values;  // RATIONAL: numerator, denominator pairs
};
TiffField Short(uint16_t tag, std::initializer_list<uint32_t> values);
TiffField Long(uint16_t tag, std::initializer_list<uint32_t> values);
TiffField Rational(uint16_t tag, uint32_t numerator, uint32_t denominator);

struct BuiltTiff {
  std::string bytes;
  std::vector<uint32_t> directories;   // offset of each directory
  std::vector<uint32_t> nextPointers;  // where each directory's next offset is
  bool bigEndian = false;
  void Put16(uint32_t at, uint16_t value);
  void Put32(uint32_t at, uint32_t value);
};

class TiffBuilder {
 public:
  explicit TiffBuilder(bool bigEndian = false) : bigEndian_(bigEndian) {}
  // Appends bytes (coded data) to the file; their offset.
  uint32_t AddData(const std::string& bytes);
  // The directory's fields in the order given (sorted or not, as a test wants).
  void AddDirectory(std::vector<TiffField> fields) { directories_.push_back(std::move(fields)); }
  BuiltTiff Build() const;

 private:
  bool bigEndian_;
  std::string data_;
  std::vector<std::vector<TiffField>> directories_;
};

// The fields of a one-strip Group 3 page (fine when yResolution > 100).
std::vector<TiffField> FaxPageFields(uint32_t width, uint32_t length, uint32_t stripOffset,
                                     uint32_t stripBytes, uint32_t yResolution);

// Outside tools: an image encoded by pbmtog3 at its own width (raw T.4,
// an EOL before each line, RTC at the end).
std::string EncodeT4(const std::string& dir, const Image& image);
// libtiff's picture of one directory (0-based) of a TIFF file, 1 = black
// as tifftopnm shows it; empty when it cannot be read.
Image LibtiffPicture(const std::string& dir, const std::string& tiff, int directory);
// The image passed through a netpbm filter ("pamflip -cw", "pamcut ...")
// that reads a PBM file named last on its command line.
Image ThroughNetpbm(const std::string& dir, const Image& image, const std::string& filter);
// libtiff's picture of one directory (page) of a TIFF file, 1 = black, made
// with tiffcp and tifftopnm in `dir`; empty when they fail.
Image TifftopnmPage(const std::string& dir, const std::string& tiff, int directory);
// A fax file of `pages` pages of text and lines made by Ghostscript's fax
// device `device` (tiffg3, tiffg32d, tiffg4, tiffcrle) at "204x196" or
// "204x98" from a PostScript document written in `dir`; its path, or ""
// when Ghostscript fails.
std::string GhostscriptFax(const std::string& dir, const std::string& device,
                           const std::string& resolution, int pages);

}  // namespace fax_fixtures

namespace fax_fixtures {

// The raw T.4 stream without the EOLs at its end (the last line's EOL and
// the RTC): the data then ends right after the last coded line's codes.
std::string WithoutRtc(const std::string& t4);
// How many EOLs end the stream.
int TrailingEols(const std::string& t4);

// Each byte with its bit order reversed (the other fill order).
std::string BitReversed(const std::string& bytes);

}  // namespace fax_fixtures

namespace fax_fixtures {

// The bitmap's pixels as an image (1 = a set bit).
Image BitmapImage(HBITMAP bitmap);

// Writes `shown` as `dir`/`name` and expects its pixels to be those of the
// reference golden/`name` beside these tests (ORVANTA_REGENERATE_GOLDEN=1
// writes the reference anew). `shown` is deleted.
void ExpectGoldenPicture(HBITMAP shown, const std::string& dir, const std::string& name);

// Deletes the document's bitmaps, bitmap information and run store and
// starts it over.
void ReleaseDocument();

// A test in a session of its own temp dir, with no faults or records left
// over and the document released at the end.
class FaxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Writes bytes to a file of the temp dir; its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // The texts of the message boxes shown so far.
  static std::vector<std::string> MessageTexts();
  // The image coded by pbmtog3 at its own width.
  std::string Encode(const Image& image) const { return EncodeT4(dir_, image); }

  std::string dir_;
};

}  // namespace fax_fixtures
