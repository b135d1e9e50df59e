/*
 * Makes the inputs of the fax tests and the answers they are checked against. Pictures are held as
 * Image, one bit per pixel with 1 for black, and travel through PBM files to command line tools
 * whose output is read back as an Image; TiffBuilder instead lays out TIFF files field by field.
 * Comparison is by whole bytes, so code that fills an Image clears the unused bits after the last
 * pixel of each row. The FaxTest fixture gives each test its own directory and a released, reset
 * viewer document.
 */
#include "viewer/tests/fax_fixtures.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "orvanta/host.h"
#include "orvanta/snapshot.h"
#include "orvanta/testing.h"
#include "viewer/decode/fax_document.h"
#include "viewer/decode/page_loading.h"
#include "viewer/decode/run_store.h"
#include "viewer/viewer_state.h"

namespace fax_fixtures {

// Rows are padded to whole bytes, so 1723 pixels take 216; the page starts white.
Image::Image(int w, int h)
    : width(w), height(h), bits(((static_cast<size_t>(w) + 7) / 8) * static_cast<size_t>(h)) {}

void Image::FillRow(int y, bool black) {
  uint8_t* row = Row(y);
  for (size_t i = 0; i < RowBytes(); ++i) row[i] = black ? 0xFF : 0x00;
  if (black && width % 8 != 0) row[RowBytes() - 1] = static_cast<uint8_t>(0xFF << (8 - width % 8));
}

void Image::Invert() {
  for (int y = 0; y < height; ++y) {
    uint8_t* row = Row(y);
    for (size_t i = 0; i < RowBytes(); ++i) row[i] = static_cast<uint8_t>(~row[i]);
    // Inverting sets the padding bits, which must return to 0 for FirstDifferentRow.
    if (width % 8 != 0) row[RowBytes() - 1] &= static_cast<uint8_t>(0xFF << (8 - width % 8));
  }
}

// Returns -1 for equal pages and 0 when the widths differ. Pages alike as far as the shorter one
// goes differ at its height: 240 rows against 238 give 238.
int FirstDifferentRow(const Image& a, const Image& b) {
  if (a.width != b.width) return 0;
  for (int y = 0; y < std::min(a.height, b.height); ++y)
    for (size_t i = 0; i < a.RowBytes(); ++i)
      if (a.Row(y)[i] != b.Row(y)[i]) return y;
  return a.height == b.height ? -1 : std::min(a.height, b.height);
}

Image TestPattern(int width, int height, unsigned seed) {
  Image image(width, height);
  // The shifts and xors below can never leave a state of 0; with the constant added, seed 0 starts
  // from 12345.
  uint32_t state = seed * 2654435761u + 12345u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (int y = 0; y < height; ++y) {
    switch (y % 7) {
      case 0:  // blank row
        break;
      case 1:  // one long black run touching the right edge
        for (int x = width / 3; x < width; ++x) image.SetPixel(x, y);
        break;
      case 2:  // starts black
        for (int x = 0; x < 1 + static_cast<int>(next() % 200) && x < width; ++x)
          image.SetPixel(x, y);
        break;
      default: {  // random runs, some of a pixel, some of hundreds
        // Runs alternate from white. The low two bits of r choose the range and the bits from 8 up
        // the length: 0xA04 gives 1 + 10 % 300 = 11 pixels, 0xA05 gives 1 + 10 % 9 = 2.
        int x = 0;
        bool black = false;
        while (x < width) {
          const uint32_t r = next();
          const int run =
              (r & 3) == 0 ? 1 + static_cast<int>(r >> 8) % 300 : 1 + static_cast<int>(r >> 8) % 9;
          for (int i = 0; i < run && x < width; ++i, ++x)
            if (black) image.SetPixel(x, y);
          black = !black;
        }
      }
    }
  }
  return image;
}

std::string MakeTempDir() {
  std::string pattern = ::testing::TempDir() + "faxfixXXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void RemoveTree(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Returns the command's exit status, or -1 when the shell could not be started or was ended by a
// signal.
int RunShell(const std::string& command) {
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string RunCapture(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status != nullptr) *status = -1;
    return output;
  }
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int result = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

// Inside single quotes the shell takes everything literally except the quote itself, so that one
// closes the string, is escaped and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

namespace {

// Skips blanks and comments of a PNM header and reads a number.
bool ReadHeaderNumber(const std::string& data, size_t& at, int& value) {
  for (;;) {
    while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
    if (at < data.size() && data[at] == '#') {
      while (at < data.size() && data[at] != '\n') ++at;
      continue;
    }
    break;
  }
  if (at >= data.size() || !std::isdigit(static_cast<unsigned char>(data[at]))) return false;
  value = 0;
  while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at])))
    value = value * 10 + (data[at++] - '0');
  return true;
}

}  // namespace

std::optional<Image> ReadPbm(const std::string& path) {
  const std::string data = ReadFile(path);
  if (data.size() < 2 || data[0] != 'P' || (data[1] != '4' && data[1] != '1')) return std::nullopt;
  size_t at = 2;
  int width = 0;
  int height = 0;
  if (!ReadHeaderNumber(data, at, width) || !ReadHeaderNumber(data, at, height))
    return std::nullopt;
  Image image(width, height);
  if (data[1] == '4') {
    ++at;  // the single blank after the height
    if (data.size() - at < image.bits.size()) return std::nullopt;
    for (int y = 0; y < height; ++y) {
      for (size_t i = 0; i < image.RowBytes(); ++i)
        image.Row(y)[i] = static_cast<uint8_t>(data[at + image.RowBytes() * y + i]);
      if (width % 8 != 0)
        image.Row(y)[image.RowBytes() - 1] &= static_cast<uint8_t>(0xFF << (8 - width % 8));
    }
  } else {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        while (at < data.size() && data[at] != '0' && data[at] != '1') ++at;
        if (at >= data.size()) return std::nullopt;
        if (data[at++] == '1') image.SetPixel(x, y);
      }
  }
  return image;
}

void WritePbm(const std::string& path, const Image& image) {
  // Raw PBM has the same layout as Image, 1 for black with rows padded to bytes, so the bits go
  // out in one block.
  std::string out =
      "P4\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n";
  out.append(reinterpret_cast<const char*>(image.bits.data()), image.bits.size());
  WriteFile(path, out);
}

// Builds the page the viewer is expected to show: decoded lines before lastLine are copied,
// lastLine and the rest are blank. At standard resolution each line fills two rows, so 240 lines
// with lastLine 239 give rows 0 to 475 copied and 476 to 479 blank.
Image ViewerPage(const Image& decoded, bool fine, int lastLine, bool blankBlack) {
  const int rowsPerLine = fine ? 1 : 2;
  Image page(decoded.width, decoded.height * rowsPerLine);
  for (int line = 1; line <= decoded.height; ++line) {
    for (int copy = 0; copy < rowsPerLine; ++copy) {
      const int row = (line - 1) * rowsPerLine + copy;
      if (line < lastLine) {
        std::copy(decoded.Row(line - 1), decoded.Row(line - 1) + decoded.RowBytes(), page.Row(row));
      } else {
        page.FillRow(row, blankBlack);
      }
    }
  }
  return page;
}

TiffField Short(uint16_t tag, std::initializer_list<uint32_t> values) { return {tag, 3, values}; }
TiffField Long(uint16_t tag, std::initializer_list<uint32_t> values) { return {tag, 4, values}; }
TiffField Rational(uint16_t tag, uint32_t numerator, uint32_t denominator) {
  return {tag, 5, {numerator, denominator}};
}

void BuiltTiff::Put16(uint32_t at, uint16_t value) {
  if (bigEndian) {
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value);
  } else {
    bytes[at] = static_cast<char>(value);
    bytes[at + 1] = static_cast<char>(value >> 8);
  }
}

// Orders the halves; Put16 orders the bytes within them. Little-endian 0x11223344 is stored as 44
// 33 22 11.
void BuiltTiff::Put32(uint32_t at, uint32_t value) {
  if (bigEndian) {
    Put16(at, static_cast<uint16_t>(value >> 16));
    Put16(at + 2, static_cast<uint16_t>(value));
  } else {
    Put16(at, static_cast<uint16_t>(value));
    Put16(at + 2, static_cast<uint16_t>(value >> 16));
  }
}

// The offset returned is already final, since Build puts the data straight after the 8-byte
// header. Padding keeps offsets even: after 5 bytes at 8 the next block starts at 14.
uint32_t TiffBuilder::AddData(const std::string& bytes) {
  const auto offset = static_cast<uint32_t>(8 + data_.size());
  data_ += bytes;
  if (data_.size() % 2 != 0) data_ += '\0';
  return offset;
}

BuiltTiff TiffBuilder::Build() const {
  BuiltTiff tiff;
  tiff.bigEndian = bigEndian_;
  tiff.bytes = bigEndian_ ? "MM" : "II";
  tiff.bytes.resize(8);
  tiff.Put16(2, 42);
  tiff.bytes += data_;

  auto grow = [&tiff](size_t bytes) {
    const auto at = static_cast<uint32_t>(tiff.bytes.size());
    tiff.bytes.resize(tiff.bytes.size() + bytes);
    return at;
  };
  // The header's pointer to the first directory sits at offset 4 and is patched in the same way as
  // each directory's next pointer, so the chain needs no special first step.
  uint32_t previousNext = 4;
  for (const auto& fields : directories_) {
    // A directory is a 2-byte count, 12 bytes per entry and a 4-byte next pointer: 8 fields take
    // 102 bytes. Long values grown later land behind it.
    const uint32_t directory = grow(2 + 12 * fields.size() + 4);
    tiff.Put32(previousNext, directory);
    tiff.directories.push_back(directory);
    tiff.Put16(directory, static_cast<uint16_t>(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i) {
      const TiffField& field = fields[i];
      const auto entry = static_cast<uint32_t>(directory + 2 + 12 * i);
      const uint32_t width = field.type == 3 ? 2 : 4;
      const auto count =
          static_cast<uint32_t>(field.type == 5 ? field.values.size() / 2 : field.values.size());
      tiff.Put16(entry, field.tag);
      tiff.Put16(entry + 2, field.type);
      tiff.Put32(entry + 4, count);
      uint32_t at = entry + 8;
      // Up to 4 bytes of values stay in the entry itself, two SHORTs for example; a rational's 8
      // bytes go outside and the entry holds their offset.
      if (width * field.values.size() > 4) {
        at = grow(width * field.values.size());
        tiff.Put32(entry + 8, at);
      }
      for (uint32_t value : field.values) {
        if (width == 2)
          tiff.Put16(at, static_cast<uint16_t>(value));
        else
          tiff.Put32(at, value);
        at += width;
      }
    }
    previousNext = static_cast<uint32_t>(directory + 2 + 12 * fields.size());
    tiff.nextPointers.push_back(previousNext);
    tiff.Put32(previousNext, 0);
  }
  return tiff;
}

// Fields are listed in ascending tag order, as TIFF requires, because Build writes them in the
// order given. They describe one strip of Group 3 data with 0 as white.
std::vector<TiffField> FaxPageFields(uint32_t width, uint32_t length, uint32_t stripOffset,
                                     uint32_t stripBytes, uint32_t yResolution) {
  return {Long(256, {width}),      Long(257, {length}),
          Short(259, {3}),         Short(262, {0}),
          Short(266, {1}),         Long(273, {stripOffset}),
          Long(279, {stripBytes}), Rational(283, yResolution, 1)};
}

// -nofixedwidth keeps the picture's own width instead of fitting it to a fax width. The result is
// empty when the encoder fails.
std::string EncodeT4(const std::string& dir, const Image& image) {
  const std::string pbm = dir + "/encode-in.pbm";
  const std::string g3 = dir + "/encode-out.g3";
  WritePbm(pbm, image);
  if (RunShell("pbmtog3 -nofixedwidth " + Quote(pbm) + " > " + Quote(g3) + " 2>/dev/null") != 0)
    return {};
  return ReadFile(g3);
}

// Directory counts from 0, as tiffcp's "file,n" does. A failure of either tool gives an empty
// Image.
Image LibtiffPicture(const std::string& dir, const std::string& tiff, int directory) {
  const std::string one = dir + "/libtiff-one.tif";
  const std::string pbm = dir + "/libtiff-out.pbm";
  if (RunShell("tiffcp " + Quote(tiff + "," + std::to_string(directory)) + " " + Quote(one) +
               " 2>/dev/null && tifftopnm " + Quote(one) + " > " + Quote(pbm) + " 2>/dev/null") !=
      0)
    return {};
  return ReadPbm(pbm).value_or(Image{});
}

Image ThroughNetpbm(const std::string& dir, const Image& image, const std::string& filter) {
  const std::string in = dir + "/netpbm-in.pbm";
  const std::string out = dir + "/netpbm-out.pbm";
  WritePbm(in, image);
  if (RunShell(filter + " " + Quote(in) + " > " + Quote(out) + " 2>/dev/null") != 0) return {};
  return ReadPbm(out).value_or(Image{});
}

// The heading, the slanted line and the disc depend on the page number, so no two pages are alike:
// page 2 draws a disc of radius 60. The file name holds only device and resolution, so another
// call with the same two replaces the file.
std::string GhostscriptFax(const std::string& dir, const std::string& device,
                           const std::string& resolution, int pages) {
  const std::string document = dir + "/fax-document.ps";
  WriteFile(document,
            "%!PS\n"
            "/Times-Roman findfont 14 scalefont setfont\n"
            "1 1 " +
                std::to_string(pages) +
                " {\n"
                "  /page exch def\n"
                "  72 720 moveto (Telecopie - page ) show page 3 string cvs show\n"
                "  0 1 30 { 20 mul 700 exch sub 72 exch moveto\n"
                "    (The quick brown fox jumps over the lazy dog, 0123456789.) show } for\n"
                "  2 setlinewidth 80 80 moveto page 40 mul 500 add 300 lineto stroke\n"
                "  newpath 300 150 page 10 mul 40 add 0 360 arc fill\n"
                "  showpage\n"
                "} for\n");
  const std::string out = dir + "/" + device + "-" + resolution + ".tif";
  if (RunShell("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=" + device + " -r" + resolution +
               " -sOutputFile=" + Quote(out) + " " + Quote(document) + " >/dev/null 2>&1") != 0)
    return "";
  return out;
}

Image TifftopnmPage(const std::string& dir, const std::string& tiff, int directory) {
  const std::string one = dir + "/tifftopnm-page.tif";
  const std::string pbm = dir + "/tifftopnm-page.pbm";
  RunShell("tiffcp " + Quote(tiff + "," + std::to_string(directory)) + " " + Quote(one) +
           " 2>/dev/null && tifftopnm " + Quote(one) + " > " + Quote(pbm) + " 2>/dev/null");
  return ReadPbm(pbm).value_or(Image{});
}

}  // namespace fax_fixtures

namespace fax_fixtures {

namespace {

// Where the trailing EOLs of a T.4 stream begin (the bit after the last
// line's codes), and how many there are.
size_t TrailingEolStart(const std::string& t4, int* count) {
  auto bit = [&t4](size_t i) { return (static_cast<uint8_t>(t4[i / 8]) >> (7 - i % 8)) & 1; };
  size_t end = t4.size() * 8;
  *count = 0;
  for (;;) {
    // Searches from a copy, so that end stays where the last whole EOL began when the try fails.
    // With two EOLs closing a 48-bit stream, end goes 48, 36, 24.
    size_t at = end;
    while (at > 0 && bit(at - 1) == 0) --at;
    // An EOL needs 12 bits; with at least that many left, the 11 steps back below cannot pass bit
    // 0.
    if (at < 12) return end;
    --at;  // an EOL's 1, after at least 11 zeros
    bool zeros = true;
    for (int zero = 0; zero < 11 && zeros; ++zero) zeros = bit(--at) == 0;
    if (!zeros) return end;
    end = at;
    ++*count;
  }
}

}  // namespace

// Takes off every trailing EOL, the one ending the last line included.
std::string WithoutRtc(const std::string& t4) {
  int count = 0;
  const size_t end = TrailingEolStart(t4, &count);
  std::string cut = t4.substr(0, (end + 7) / 8);
  if (end % 8 != 0) cut.back() = static_cast<char>(cut.back() & (0xFF << (8 - end % 8)));
  // The decoder reads 16-bit words: an odd last byte would not be read.
  if (cut.size() % 2 != 0) cut += '\0';
  return cut;
}

int TrailingEols(const std::string& t4) {
  int count = 0;
  TrailingEolStart(t4, &count);
  return count;
}

// Reverses the bits within each byte and leaves the byte order alone, as the other TIFF fill order
// wants: 0x35 becomes 0xAC. A second call restores the input.
std::string BitReversed(const std::string& bytes) {
  std::string out = bytes;
  for (char& c : out) {
    uint8_t b = static_cast<uint8_t>(c);
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r << 1 | ((b >> i) & 1));
    c = static_cast<char>(r);
  }
  return out;
}

}  // namespace fax_fixtures

namespace fax_fixtures {

Image TopLeft(const Image& page, int w, int h) {
  Image part(w, h);
  for (int y = 0; y < h && y < page.height; ++y)
    for (int x = 0; x < w && x < page.width; ++x)
      if (page.Pixel(x, y)) part.SetPixel(x, y);
  return part;
}

Image BitmapImage(HBITMAP bitmap) {
  BITMAP description{};
  if (bitmap == 0 || GetObject(bitmap, sizeof description, &description) == 0) return {};
  Image image(description.bmWidth, description.bmHeight);
  std::vector<BYTE> bits(static_cast<size_t>(description.bmWidthBytes) * description.bmHeight);
  GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
  for (int y = 0; y < image.height; ++y) {
    // Bitmap rows can be longer than Image rows: GDI pads to 16 bits, so 100 pixels take 14 bytes
    // there and 13 here. Only the shared part is copied.
    std::copy_n(bits.data() + static_cast<size_t>(description.bmWidthBytes) * y, image.RowBytes(),
                image.Row(y));
    if (image.width % 8 != 0)
      image.Row(y)[image.RowBytes() - 1] &= static_cast<uint8_t>(0xFF << (8 - image.width % 8));
  }
  return image;
}

// Takes over shown and deletes it before the first assertion, so that an early return does not
// leak it.
void ExpectGoldenPicture(HBITMAP shown, const std::string& dir, const std::string& name) {
  namespace fs = std::filesystem;
  const std::string made = dir + "/" + name;
  const bool written = orvanta::WriteBitmapPng(shown, made);
  DeleteObject(shown);
  ASSERT_TRUE(written);
  const fs::path golden = fs::path(__FILE__).parent_path() / "golden" / name;
  // With the variable set the golden picture is replaced by the one just made, and the comparison
  // then passes by itself.
  if (std::getenv("ORVANTA_REGENERATE_GOLDEN") != nullptr)
    fs::copy_file(made, golden, fs::copy_options::overwrite_existing);
  ASSERT_TRUE(fs::exists(golden)) << "no golden picture; ORVANTA_REGENERATE_GOLDEN=1 makes it";
  const auto pixels = [](const std::string& png) {
    return RunCapture("pngtopnm " + Quote(png) + " 2>/dev/null");
  };
  const std::string want = pixels(golden.string());
  // Without this, a missing pngtopnm would make both sides empty and therefore equal.
  ASSERT_FALSE(want.empty());
  EXPECT_TRUE(pixels(made) == want) << "differs from " << golden << "; made " << made;
}

void ReleaseDocument() {
  // The same handle may stand in several places, so a view is deleted only if it is neither of the
  // two bitmaps, and the unrotated one only if it is not the displayed one.
  FaxDocument& doc = g_ViewerState.FaxDocument;
  for (HBITMAP view : doc.rotatedViews)
    if (view != 0 && view != doc.displayedBitmap && view != doc.unrotatedBitmap) DeleteObject(view);
  if (doc.unrotatedBitmap != 0 && doc.unrotatedBitmap != doc.displayedBitmap)
    DeleteObject(doc.unrotatedBitmap);
  if (doc.displayedBitmap != 0) DeleteObject(doc.displayedBitmap);
  if (doc.bitmapInfo != 0) GlobalFree(doc.bitmapInfo);
  FreeRunStore(doc.runStore);
  // Forgets the freed handles, because TearDown and the next SetUp both release the document.
  doc = FaxDocument{};
}

void FaxTest::SetUp() {
  dir_ = MakeTempDir();
  orvanta::SetSessionRoot(dir_ + "/session");
  orvanta::testing::ClearFaults();
  orvanta::testing::ClearRecords();
  ReleaseDocument();
  g_ViewerState.Reset();
  g_ViewerState.FaxDocument.fileKind = kFileKindTiff;
  g_ViewerState.FaxDocument.currentPage = 1;
  g_ViewerState.FaxDocument.pageCount = 1;
}

void FaxTest::TearDown() {
  // Faults are cleared first so that none is in force while the document is released.
  orvanta::testing::ClearFaults();
  ReleaseDocument();
  orvanta::testing::ClearRecords();
  RemoveTree(dir_);
}

std::string FaxTest::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = Path(name);
  WriteFile(path, bytes);
  return path;
}

std::vector<std::string> FaxTest::MessageTexts() {
  std::vector<std::string> texts;
  for (const auto& box : orvanta::testing::MessageBoxes()) texts.push_back(box.text);
  return texts;
}

}  // namespace fax_fixtures
