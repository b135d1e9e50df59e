// Fonts: logical font objects, the face mapping, metrics, EnumFonts, and
// the device's and system's sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "orvanta/testing.h"
#include "win16/win16.h"

namespace {

// Liberation Mono, the stand-in for the fixed-pitch faces: every advance
// is 1229 units of a 2048-unit em, and its cell (win ascent + descent) is
// 2320 units.
int MonoAdvanceForCell(int cellHeight) {
  return static_cast<int>(cellHeight * 1229.0 / 2320.0 + 0.5);
}

LOGFONT Describe(int height, int width, const char* face, int weight = FW_NORMAL,
                 BYTE pitchAndFamily = 0) {
  LOGFONT font{};
  font.lfHeight = static_cast<int16_t>(height);
  font.lfWidth = static_cast<int16_t>(width);
  font.lfWeight = static_cast<int16_t>(weight);
  font.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    baseline_ = orvanta::testing::LiveGdiObjects();
    dc_ = CreateCompatibleDC(0);
    ASSERT_NE(dc_, 0);
  }
  void TearDown() override {
    EXPECT_TRUE(DeleteDC(dc_));
    EXPECT_EQ(orvanta::testing::LiveGdiObjects(), baseline_);
  }

  // Metrics and face name of a font, selected for the call only.
  TEXTMETRIC MetricsOf(HFONT font, std::string* face = nullptr) {
    TEXTMETRIC metrics{};
    const HGDIOBJ old = SelectObject(dc_, font);
    EXPECT_NE(old, 0);
    EXPECT_TRUE(GetTextMetrics(dc_, &metrics));
    if (face != nullptr) {
      char name[LF_FACESIZE] = {};
      GetTextFace(dc_, sizeof name, name);
      *face = name;
    }
    SelectObject(dc_, old);
    return metrics;
  }

  HDC dc_ = 0;
  int baseline_ = 0;
};

TEST(LogFontLayout, FieldsSitWhereProgramsStoreThem) {
  EXPECT_EQ(offsetof(LOGFONT, lfWeight), 8u);
  EXPECT_EQ(offsetof(LOGFONT, lfItalic), 10u);
  EXPECT_EQ(offsetof(LOGFONT, lfPitchAndFamily), 17u);
  EXPECT_EQ(offsetof(LOGFONT, lfFaceName), 18u);
  EXPECT_EQ(offsetof(TEXTMETRIC, tmItalic), 16u);
  EXPECT_EQ(offsetof(TEXTMETRIC, tmOverhang), 26u);
}

TEST_F(FontTest, StockFontsHaveWindowsSizes) {
  struct Case {
    int index;
    int height;
    int averageWidth;
    bool fixedPitch;
    const char* face;
  };
  const Case cases[] = {
      {SYSTEM_FONT, 16, 7, false, "System"},
      {DEVICE_DEFAULT_FONT, 16, 7, false, "System"},
      {SYSTEM_FIXED_FONT, 15, 8, true, "Courier New"},
      {OEM_FIXED_FONT, 12, 8, true, "Courier New"},
      {ANSI_FIXED_FONT, 13, 8, true, "Courier"},
      {ANSI_VAR_FONT, 13, 5, false, "MS Sans Serif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const HGDIOBJ font = GetStockObject(c.index);
    ASSERT_NE(font, 0);
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    std::string face;
    const TEXTMETRIC metrics = MetricsOf(font, &face);
    EXPECT_EQ(metrics.tmHeight, c.height);
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, c.height);
    EXPECT_EQ(metrics.tmAveCharWidth, c.averageWidth);
    EXPECT_EQ((metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixedPitch);
    EXPECT_GE(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
    EXPECT_EQ(face, c.face);
    EXPECT_FALSE(DeleteObject(font));  // stock objects stay
  }
  // A new DC draws with the System font.
  TEXTMETRIC metrics{};
  ASSERT_TRUE(GetTextMetrics(dc_, &metrics));
  EXPECT_EQ(metrics.tmHeight, 16);
  EXPECT_EQ(metrics.tmWeight, FW_BOLD);
}

TEST_F(FontTest, CourierNewIsFixedPitchAtEverySize) {
  struct Case {
    int height;
    int width;
    int cellHeight;
    int advance;
  };
  const Case cases[] = {
      {14, 12, 14, 12},  // the fax header's cells
      {28, 11, 28, 11},
      {14, 0, 14, MonoAdvanceForCell(14)},
      {20, 0, 20, MonoAdvanceForCell(20)},
      {40, 0, 40, MonoAdvanceForCell(40)},
      {0, 0, 16, MonoAdvanceForCell(16)},  // default height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height * 100 + c.width);
    const LOGFONT description = Describe(c.height, c.width, "Courier New");
    const HFONT font = CreateFontIndirect(&description);
    ASSERT_NE(font, 0);
    const TEXTMETRIC metrics = MetricsOf(font);
    EXPECT_EQ(metrics.tmHeight, c.cellHeight);
    EXPECT_EQ(metrics.tmExternalLeading, 0);
    EXPECT_EQ(metrics.tmAveCharWidth, c.advance);
    EXPECT_EQ(metrics.tmMaxCharWidth, c.advance);
    EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    const HGDIOBJ old = SelectObject(dc_, font);
    std::vector<int> widths(256, -1);
    ASSERT_TRUE(GetCharWidth(dc_, 0, 255, widths.data()));
    for (int code = 0x20; code < 256; ++code) EXPECT_EQ(widths[code], c.advance) << code;
    SelectObject(dc_, old);
    EXPECT_TRUE(DeleteObject(font));
  }
}

// The raster families come in fixed sizes with the metrics of a 96-dpi
// screen; a request gets the nearest, a smaller one rather than a bigger.
TEST_F(FontTest, RasterFamiliesPickTheirNearestSize) {
  struct Case {
    const char* face;
    int height;
    int cell, ascent, internalLeading, averageWidth;
  };
  const Case cases[] = {
      {"MS Sans Serif", -11, 13, 11, 2, 5},  // 8 points: the dialog font
      {"MS Sans Serif", 13, 13, 11, 2, 5},   {"Helv", -11, 13, 11, 2, 5},
      {"Helv", -13, 16, 13, 3, 6},            // 10 points
      {"MS Sans Serif", -16, 20, 16, 4, 8},   // 12 points
      {"MS Sans Serif", -32, 37, 30, 5, 16},  // 24 points
      {"MS Sans Serif", 15, 13, 11, 2, 5},    // 2 rows short beats 1 row over
      {"MS Sans Serif", 36, 37, 30, 5, 16},   // but 7 rows short does not
      {"MS Sans Serif", 8, 13, 11, 2, 5},     // below the smallest
      {"MS Sans Serif", 0, 16, 13, 3, 6},     // the default size
      {"Tms Rmn", -19, 24, 19, 5, 9},        {"System", -20, 16, 13, 3, 7},  // one size only
      {"System", 8, 16, 13, 3, 7},           {"Courier", 14, 13, 11, 0, 8},
      {"Courier", 20, 20, 16, 0, 12},        {"Helv", 74, 74, 60, 10, 32},  // twice the largest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
    const LOGFONT description = Describe(c.height, 0, c.face);
    const HFONT font = CreateFontIndirect(&description);
    const TEXTMETRIC metrics = MetricsOf(font);
    EXPECT_EQ(metrics.tmHeight, c.cell);
    EXPECT_EQ(metrics.tmAscent, c.ascent);
    EXPECT_EQ(metrics.tmDescent, c.cell - c.ascent);
    EXPECT_EQ(metrics.tmInternalLeading, c.internalLeading);
    EXPECT_EQ(metrics.tmExternalLeading, 0);
    EXPECT_EQ(metrics.tmAveCharWidth, c.averageWidth);
    EXPECT_EQ(metrics.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), 0);
    // The face is fitted to the size: an "x" is about the average width and
    // no letter is wider than the widest.
    const HGDIOBJ old = SelectObject(dc_, font);
    int widths[256] = {};
    ASSERT_TRUE(GetCharWidth(dc_, 0, 255, widths));
    EXPECT_NEAR(widths['x'], c.averageWidth, 1 + c.averageWidth / 8);
    EXPECT_EQ(metrics.tmMaxCharWidth, *std::max_element(widths + 0x20, widths + 256));
    SelectObject(dc_, old);
    DeleteObject(font);
  }
  // The scalable families still take any size.
  const LOGFONT arial = Describe(-11, 0, "Arial");
  const HFONT font = CreateFontIndirect(&arial);
  const TEXTMETRIC metrics = MetricsOf(font);
  EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 11);
  EXPECT_NE(metrics.tmHeight, 13);
  DeleteObject(font);
}

// Raster text stays inside its cell: ink between the top and the bottom of
// the cell, the baseline at the ascent.
TEST_F(FontTest, RasterTextFitsItsCell) {
  const HBITMAP bitmap = CreateBitmap(400, 120, 1, 1, nullptr);
  const HGDIOBJ oldBitmap = SelectObject(dc_, bitmap);
  for (const char* face : {"MS Sans Serif", "System", "Courier", "Tms Rmn"}) {
    for (const int height : {13, 16, 20, 37}) {
      SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
      const LOGFONT description = Describe(height, 0, face);
      const HFONT font = CreateFontIndirect(&description);
      const TEXTMETRIC metrics = MetricsOf(font);
      const HGDIOBJ old = SelectObject(dc_, font);
      const int top = 40;
      for (const char* text : {"HIxEM", "gjpqy", "\xC9\xC5"}) {
        PatBlt(dc_, 0, 0, 400, 120, WHITENESS);
        TextOut(dc_, 4, top, text, static_cast<int>(std::strlen(text)));
        int first = -1, last = -1;
        for (int y = 0; y < 120; ++y)
          for (int x = 0; x < 400; ++x)
            if (GetPixel(dc_, x, y) == RGB(0, 0, 0)) {
              if (first < 0) first = y;
              last = y;
            }
        ASSERT_GE(first, 0) << text;
        EXPECT_GE(first, top) << text;
        EXPECT_LT(last, top + metrics.tmHeight) << text;
        if (text[0] == 'H') {
          EXPECT_EQ(last, top + metrics.tmAscent - 1);  // on the baseline
        }
      }
      SelectObject(dc_, old);
      DeleteObject(font);
    }
  }
  SelectObject(dc_, oldBitmap);
  DeleteObject(bitmap);
}

TEST_F(FontTest, NegativeHeightAsksForTheCharacterHeight) {
  for (const int em : {8, 12, 24}) {
    const LOGFONT description = Describe(-em, 0, "Arial");
    const HFONT font = CreateFontIndirect(&description);
    const TEXTMETRIC metrics = MetricsOf(font);
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, em);
    EXPECT_GT(metrics.tmInternalLeading, 0);
    DeleteObject(font);
  }
}

TEST_F(FontTest, AbsurdSizesAreCutToTheLargestFont) {
  const HBITMAP bitmap = CreateBitmap(64, 64, 1, 1, nullptr);
  const HGDIOBJ oldBitmap = SelectObject(dc_, bitmap);
  struct Case {
    int height;
    int width;
  };
  for (const Case c : {Case{32767, 0}, Case{-32768, 0}, Case{20, 32767}, Case{20, -32768}}) {
    SCOPED_TRACE(c.height);
    const HFONT font =
        CreateFont(c.height, c.width, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    const TEXTMETRIC metrics = MetricsOf(font);
    EXPECT_LE(metrics.tmHeight, 1200);
    EXPECT_LE(metrics.tmAveCharWidth, 1024);
    EXPECT_GT(metrics.tmHeight, 0);
    const HGDIOBJ old = SelectObject(dc_, font);
    EXPECT_TRUE(TextOut(dc_, -10, -10, "W", 1));  // mostly outside the bitmap
    SelectObject(dc_, old);
    DeleteObject(font);
  }
  SelectObject(dc_, oldBitmap);
  DeleteObject(bitmap);
}

TEST_F(FontTest, FacesMapToTheirFamilies) {
  struct Case {
    const char* requested;
    BYTE pitchAndFamily;
    const char* face;
    bool fixedPitch;
  };
  const Case cases[] = {
      {"Courier New", 0, "Courier New", true},
      {"COURIER", 0, "Courier", true},
      {"times new roman", 0, "Times New Roman", false},
      {"Tms Rmn", 0, "Tms Rmn", false},
      {"Roman", 0, "Roman", false},
      {"Helv", 0, "Helv", false},
      {"MS Sans Serif", 0, "MS Sans Serif", false},
      {"Arial", 0, "Arial", false},
      {"", 0, "System", false},
      {"No Such Face", 0, "Arial", false},
      {"No Such Face", FIXED_PITCH, "Courier New", true},
      {"", FF_MODERN, "Courier New", true},
      {"No Such Face", VARIABLE_PITCH | FF_ROMAN, "Times New Roman", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    const HFONT font = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                  c.pitchAndFamily, c.requested);
    std::string face;
    const TEXTMETRIC metrics = MetricsOf(font, &face);
    EXPECT_EQ(face, c.face);
    EXPECT_EQ((metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixedPitch);
    EXPECT_EQ(metrics.tmHeight, 16);
    DeleteObject(font);
  }
}

TEST_F(FontTest, StyleFlagsReachTheMetrics) {
  LOGFONT description = Describe(20, 0, "Times New Roman", FW_BOLD);
  description.lfItalic = 1;
  description.lfUnderline = 1;
  description.lfStrikeOut = 1;
  const HFONT styled = CreateFontIndirect(&description);
  const TEXTMETRIC metrics = MetricsOf(styled);
  EXPECT_EQ(metrics.tmWeight, FW_BOLD);
  EXPECT_EQ(metrics.tmItalic, 1);
  EXPECT_EQ(metrics.tmUnderlined, 1);
  EXPECT_EQ(metrics.tmStruckOut, 1);
  DeleteObject(styled);
  description = Describe(20, 0, "Times New Roman", FW_SEMIBOLD - 1);
  const HFONT plain = CreateFontIndirect(&description);
  EXPECT_EQ(MetricsOf(plain).tmWeight, FW_NORMAL);
  DeleteObject(plain);
}

TEST_F(FontTest, FontObjectsBehaveLikeOtherObjects) {
  LOGFONT description = Describe(14, 12, "Courier New");
  // A face name that fills the field is cut, never read past.
  std::memset(description.lfFaceName, 'x', LF_FACESIZE);
  const HFONT font = CreateFontIndirect(&description);
  ASSERT_NE(font, 0);
  LOGFONT back{};
  EXPECT_EQ(GetObject(font, 0, nullptr), 50);
  EXPECT_EQ(GetObject(font, sizeof back, &back), 50);
  EXPECT_EQ(back.lfHeight, 14);
  EXPECT_EQ(back.lfWidth, 12);
  EXPECT_EQ(std::string(back.lfFaceName), std::string(LF_FACESIZE - 1, 'x'));

  EXPECT_EQ(SelectObject(dc_, font), GetStockObject(SYSTEM_FONT));
  EXPECT_FALSE(DeleteObject(font));  // selected
  EXPECT_EQ(SelectObject(dc_, GetStockObject(SYSTEM_FONT)), font);
  EXPECT_TRUE(DeleteObject(font));

  // The stale handle is refused everywhere.
  EXPECT_EQ(SelectObject(dc_, font), 0);
  EXPECT_EQ(GetObject(font, sizeof back, &back), 0);
  EXPECT_EQ(GetObjectType(font), 0);
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(CreateFontIndirect(nullptr), 0);
}

TEST_F(FontTest, MeasuringRefusesBadArguments) {
  int widths[256] = {};
  EXPECT_FALSE(GetCharWidth(dc_, 10, 9, widths));
  EXPECT_FALSE(GetCharWidth(dc_, 0, 256, widths));
  EXPECT_FALSE(GetCharWidth(dc_, 0, 10, nullptr));
  EXPECT_FALSE(GetCharWidth(0, 0, 10, widths));
  TEXTMETRIC metrics{};
  EXPECT_FALSE(GetTextMetrics(0, &metrics));
  EXPECT_FALSE(GetTextMetrics(dc_, nullptr));
  char name[4] = "abc";
  EXPECT_EQ(GetTextFace(dc_, 0, name), 0);
  EXPECT_EQ(GetTextFace(dc_, 4, name), 3);  // cut to fit
  EXPECT_STREQ(name, "Sys");
}

struct Offer {
  std::string face;
  LOGFONT font;
  TEXTMETRIC metrics;
  int type;
};

std::vector<Offer>& Offers(LPARAM data) { return *reinterpret_cast<std::vector<Offer>*>(data); }

int CALLBACK CollectFonts(const LOGFONT* font, const TEXTMETRIC* metrics, int type, LPARAM data) {
  Offers(data).push_back({font->lfFaceName, *font, *metrics, type});
  return 1;
}

// As a program looks for its font: upper-cases the face and stops at the
// first that contains the name.
int CALLBACK FindCourierNew(const LOGFONT* font, const TEXTMETRIC* metrics, int type, LPARAM data) {
  std::string face = font->lfFaceName;
  for (char& c : face)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (face.find("COURIER NEW") == std::string::npos) return 1;
  Offers(data).push_back({font->lfFaceName, *font, *metrics, type});
  return 0;
}

TEST_F(FontTest, EnumFontsOffersEachFamilyOnce) {
  std::vector<Offer> offers;
  EXPECT_EQ(EnumFonts(dc_, nullptr, CollectFonts, reinterpret_cast<LPARAM>(&offers)), 1);
  std::vector<std::string> faces;
  for (const Offer& offer : offers) faces.push_back(offer.face);
  EXPECT_EQ(faces,
            (std::vector<std::string>{"Courier New", "Times New Roman", "Arial", "MS Sans Serif",
                                      "System", "Courier", "Helv", "Tms Rmn"}));
  for (const Offer& offer : offers) {
    EXPECT_EQ(offer.metrics.tmHeight, offer.font.lfHeight);
    EXPECT_EQ(offer.type == TRUETYPE_FONTTYPE,
              (offer.metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0);
  }
  EXPECT_EQ(GetDeviceCaps(dc_, NUMFONTS), static_cast<int>(offers.size()));
}

TEST_F(FontTest, EnumFontsFindsCourierNewAndStops) {
  std::vector<Offer> found;
  EXPECT_EQ(EnumFonts(dc_, nullptr, FindCourierNew, reinterpret_cast<LPARAM>(&found)), 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].type, TRUETYPE_FONTTYPE);
  EXPECT_EQ(found[0].font.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);

  // The offered description, given the header's cell, makes the font used
  // for it: 14 rows a line.
  LOGFONT description = found[0].font;
  description.lfHeight = 14;
  description.lfWidth = 12;
  const HFONT font = CreateFontIndirect(&description);
  const TEXTMETRIC metrics = MetricsOf(font);
  EXPECT_EQ(metrics.tmHeight + metrics.tmExternalLeading, 14);
  EXPECT_EQ(metrics.tmAveCharWidth, 12);
  DeleteObject(font);
}

TEST_F(FontTest, EnumFontsOfOneFamilyGivesItsSizes) {
  struct Case {
    const char* face;
    size_t sizes;
    int type;
  };
  const Case cases[] = {
      {"courier new", 1, TRUETYPE_FONTTYPE},
      {"Helv", 6, RASTER_FONTTYPE},
      {"Courier", 3, RASTER_FONTTYPE},
      {"No Such Face", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    std::vector<Offer> offers;
    const int result = EnumFonts(dc_, c.face, CollectFonts, reinterpret_cast<LPARAM>(&offers));
    EXPECT_EQ(result, c.sizes == 0 ? 0 : 1);
    ASSERT_EQ(offers.size(), c.sizes);
    for (const Offer& offer : offers) EXPECT_EQ(offer.type, c.type);
  }
  std::vector<Offer> offers;
  EXPECT_EQ(EnumFonts(0, nullptr, CollectFonts, reinterpret_cast<LPARAM>(&offers)), 0);
  EXPECT_EQ(EnumFonts(dc_, nullptr, nullptr, 0), 0);
  EXPECT_TRUE(offers.empty());
}

TEST_F(FontTest, DeviceCapsOfScreenAndMemoryDCs) {
  const HDC screen = GetDC(0);
  ASSERT_NE(screen, 0);
  const HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);
  const HGDIOBJ old = SelectObject(dc_, mono);
  struct Case {
    int index;
    int screenValue;
    int monoValue;
  };
  const Case cases[] = {
      {HORZRES, 1024, 1024}, {VERTRES, 768, 768},
      {BITSPIXEL, 24, 1},    {PLANES, 1, 1},
      {NUMCOLORS, -1, 2},    {LOGPIXELSX, 96, 96},
      {LOGPIXELSY, 96, 96},  {TECHNOLOGY, DT_RASDISPLAY, DT_RASDISPLAY},
      {ASPECTX, 36, 36},     {ASPECTY, 36, 36},
      {ASPECTXY, 51, 51},    {HORZSIZE, 271, 271},
      {VERTSIZE, 203, 203},  {SIZEPALETTE, 0, 0},
      {12345, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(GetDeviceCaps(screen, c.index), c.screenValue);
    EXPECT_EQ(GetDeviceCaps(dc_, c.index), c.monoValue);
  }
  const int raster = GetDeviceCaps(screen, RASTERCAPS);
  EXPECT_EQ(raster & (RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP),
            RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP);
  EXPECT_EQ(raster & RC_BANDING, 0);
  EXPECT_EQ(GetDeviceCaps(0, HORZRES), 0);
  SelectObject(dc_, old);
  DeleteObject(mono);
  EXPECT_EQ(ReleaseDC(0, screen), 1);
}

TEST(SystemMetrics, VgaSizesOnA1024By768Screen) {
  const std::pair<int, int> cases[] = {
      {SM_CXSCREEN, 1024},
      {SM_CYSCREEN, 768},
      {SM_CYCAPTION, 20},
      {SM_CXBORDER, 1},
      {SM_CYBORDER, 1},
      {SM_CXFRAME, 4},
      {SM_CYFRAME, 4},
      {SM_CXVSCROLL, 17},
      {SM_CYHSCROLL, 17},
      {SM_CYVSCROLL, 17},
      {SM_CXHSCROLL, 17},
      {SM_CYMENU, 18},
      {SM_CXICON, 32},
      {SM_CYICON, 32},
      {SM_CXCURSOR, 32},
      {SM_CYCURSOR, 32},
      {SM_CXDLGFRAME, 4},
      {SM_CYDLGFRAME, 4},
      {SM_MOUSEPRESENT, 1},
      {SM_SWAPBUTTON, 0},
      {SM_CXFULLSCREEN, 1024},
      {SM_CYFULLSCREEN, 748},
      {SM_CXDOUBLECLK, 4},
      {SM_CXMIN, 100},
      {-1, 0},
      {SM_CMETRICS, 0},
  };
  for (const auto& [index, value] : cases) EXPECT_EQ(GetSystemMetrics(index), value) << index;
}

}  // namespace
