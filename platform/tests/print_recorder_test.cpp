// The printing interface through the recording driver: capabilities, the
// job calls and their escapes, banding, the abort procedure and every
// failure a driver can report.
#include "print_support.h"

namespace {

using namespace print_test;
using orvanta::testing::PrintRecording;
using orvanta::testing::RecordingOf;

constexpr char kDevice[] = "Test Recorder";
constexpr char kPort[] = "REC:";

class RecorderTest : public PrintTest {
 protected:
  HDC Open(const std::vector<std::pair<std::string, std::string>>& settings = {}) {
    std::vector<std::pair<std::string, std::string>> all = {{"Paper", "A4"}, {"Resolution", "100"}};
    all.insert(all.end(), settings.begin(), settings.end());
    AddPrinter(kDevice, "RECORDER", kPort, all);
    return CreateDC("RECORDER", kDevice, kPort, nullptr);
  }
};

// A small page at 100 dpi: A4 is 827 x 1169, 777 x 1119 inside the margins.
constexpr int kWidth = 777;
constexpr int kHeight = 1119;

void DrawSample(HDC dc, const RECT&) {
  static const Picture picture = SamplePicture(300, 200, 3);
  PictureDc source(picture);
  BitBlt(dc, 40, 30, 300, 200, source.Dc(), 0, 0, SRCCOPY);
  StretchBlt(dc, 100, 400, 600, 500, source.Dc(), 0, 0, 300, 200, NOTSRCCOPY);
  RECT frame{35, 25, 345, 235};
  FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  PatBlt(dc, 0, kHeight - 7, kWidth, 7, BLACKNESS);
}

TEST_F(RecorderTest, ReportsAMonochromeLaserPrinter) {
  const HDC dc = Open();
  ASSERT_NE(dc, 0);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), kWidth);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), kHeight);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 100);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 100);
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
  EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), 2);
  const int raster = GetDeviceCaps(dc, RASTERCAPS);
  EXPECT_EQ(raster & (RC_BITBLT | RC_BANDING), RC_BITBLT | RC_BANDING);
  POINT paper{};
  POINT offset{};
  EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &paper), 1);
  EXPECT_EQ(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 1);
  EXPECT_EQ(paper.x, 827);
  EXPECT_EQ(paper.y, 1169);
  EXPECT_EQ(offset.x, 25);
  EXPECT_EQ(offset.y, 25);
  for (int escape : {NEWFRAME, ABORTDOC, NEXTBAND, SETABORTPROC, STARTDOC, ENDDOC, QUERYESCSUPPORT})
    EXPECT_EQ(
        Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr), 1)
        << escape;
  const int unknown = 4;  // SETCOLORTABLE
  EXPECT_EQ(
      Escape(dc, QUERYESCSUPPORT, sizeof unknown, reinterpret_cast<LPCSTR>(&unknown), nullptr), 0);
  // Bitmaps compatible with the printer are monochrome.
  const HDC memory = CreateCompatibleDC(dc);
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, 64, 32);
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_EQ(info.bmPlanes, 1);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(RecorderTest, DeviceSettingsReachEachCapabilityFailure) {
  struct Case {
    const char* key;
    int index;
    int expected;  // -1: nonzero without RC_BITBLT
  } const cases[] = {
      {"ZeroHorzRes", HORZRES, 0},
      {"ZeroVertRes", VERTRES, 0},
      {"NoRasterCaps", RASTERCAPS, 0},
      {"NoBitBlt", RASTERCAPS, -1},
  };
  for (const Case& c : cases) {
    const HDC dc = Open({{c.key, "1"}});
    ASSERT_NE(dc, 0) << c.key;
    const int value = GetDeviceCaps(dc, c.index);
    if (c.expected < 0) {
      EXPECT_NE(value, 0) << c.key;
      EXPECT_EQ(value & RC_BITBLT, 0) << c.key;
    } else {
      EXPECT_EQ(value, c.expected) << c.key;
    }
    // The page keeps its real size for banding.
    EXPECT_EQ(GetDeviceCaps(dc, c.index == HORZRES ? VERTRES : HORZRES) != 0, true) << c.key;
    DeleteDC(dc);
    WriteProfileString("Test Recorder,REC:", c.key, nullptr);
  }
  const HDC dc = Open({{"FailStartDoc", "1"}});
  DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
  EXPECT_EQ(StartDoc(dc, &info), SP_ERROR);
  RECT band{};
  EXPECT_LT(Escape(dc, NEXTBAND, 0, nullptr, &band), 0);
  DeleteDC(dc);
}

TEST_F(RecorderTest, UnknownDriversAndDevicesGiveNoDc) {
  AddPrinter("Listed Recorder", "RECORDER", kPort);
  AddPrinter("Office", "PDF", "C:\\OUT\\");
  struct Case {
    const char* driver;
    const char* device;
  } const cases[] = {
      {"NOSUCH", "Listed Recorder"}, {"RECORDER", "Unlisted"}, {"PDF", "Listed Recorder"},
      {"RECORDER", "Office"},        {"RECORDER", ""},         {"CUPS", "office"},
      {nullptr, "Listed Recorder"},  {"RECORDER", nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CreateDC(c.driver, c.device, kPort, nullptr), 0)
        << (c.driver ? c.driver : "null") << " " << (c.device ? c.device : "null");
  const HDC dc = CreateDC("recorder.drv", "listed recorder", kPort, nullptr);
  EXPECT_NE(dc, 0);
  DeleteDC(dc);
}

TEST_F(RecorderTest, BandsHoldWhatWasDrawnWhateverTheirHeight) {
  const Picture expected = DrawnPage(kWidth, kHeight, DrawSample);
  ASSERT_GT(DifferentPixels(expected, Picture(kWidth, kHeight)), 10000);
  struct Case {
    const char* bandHeight;
    int bands;
  } const cases[] = {{"0", 8}, {"1119", 1}, {"100", 12}, {"1", 1119}};
  for (const Case& c : cases) {
    const HDC dc = Open({{"BandHeight", c.bandHeight}});
    DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
    ASSERT_GT(StartDoc(dc, &info), 0);
    int bands = 0;
    for (int page = 0; page < 2; ++page) ASSERT_EQ(PrintPageByBands(dc, DrawSample, &bands), 1);
    EXPECT_EQ(bands, c.bands) << c.bandHeight;
    // The page ended with its empty band: EndPage makes no page of its own.
    EXPECT_EQ(EndPage(dc), 1);
    EXPECT_GT(EndDoc(dc), 0);
    const PrintRecording r = RecordingOf(kDevice);
    EXPECT_EQ(r.pagesDone, 2);
    EXPECT_EQ(r.documentsDone, 1);
    EXPECT_EQ(r.documentName, "C:\\FAX\\IN.TIF");
    const std::vector<Picture> pages = RecordedPages(r);
    ASSERT_EQ(pages.size(), 2u);
    for (const Picture& page : pages) EXPECT_EQ(DifferentPixels(page, expected), 0) << c.bandHeight;
    DeleteDC(dc);
  }
}

TEST_F(RecorderTest, LogicalCoordinatesMapOntoEachBand) {
  // A program drawing in its own units: the DC's mapping holds in every
  // band, and a band's corners convert back and forth.
  const PageDrawing draw = [](HDC dc, const RECT& band) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 1000, 1000);
    SetViewportExt(dc, kWidth, kHeight);
    POINT corners[2] = {{band.left, band.top}, {band.right, band.bottom}};
    DPtoLP(dc, corners, 2);
    LPtoDP(dc, corners, 2);
    EXPECT_NEAR(corners[0].y, band.top, 1);
    EXPECT_NEAR(corners[1].y, band.bottom, 1);
    PatBlt(dc, 100, 100, 800, 30, BLACKNESS);
    PatBlt(dc, 480, 0, 40, 1000, DSTINVERT);
    SetMapMode(dc, MM_TEXT);
  };
  const HDC dc = Open({{"BandHeight", "250"}});
  DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
  ASSERT_GT(StartDoc(dc, &info), 0);
  ASSERT_EQ(PrintPageByBands(dc, draw), 1);
  ASSERT_GT(EndDoc(dc), 0);
  const std::vector<Picture> pages = RecordedPages(RecordingOf(kDevice));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(DifferentPixels(pages[0], DrawnPage(kWidth, kHeight, draw)), 0);
  DeleteDC(dc);
}

TEST_F(RecorderTest, PagesWithoutBandsAndTheOldEscapes) {
  const Picture expected = DrawnPage(kWidth, kHeight, DrawSample);
  const HDC dc = Open({{"BandHeight", "300"}});
  const char name[] = "LETTER.TIF and more";
  ASSERT_GT(Escape(dc, STARTDOC, 10, name, nullptr), 0);
  // Drawing a whole page, then NEWFRAME.
  DrawSample(dc, RECT{});
  EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  // What was drawn before the first band is in every band of the page.
  DrawSample(dc, RECT{});
  ASSERT_EQ(PrintPageByBands(dc, [](HDC, const RECT&) {}), 1);
  // A page asked for with nothing drawn comes out blank.
  EXPECT_EQ(StartPage(dc), 1);
  EXPECT_EQ(EndPage(dc), 1);
  EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  const PrintRecording r = RecordingOf(kDevice);
  EXPECT_EQ(r.documentName, "LETTER.TIF");
  EXPECT_EQ(r.pagesDone, 3);
  const std::vector<Picture> pages = RecordedPages(r);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(DifferentPixels(pages[0], expected), 0);
  EXPECT_EQ(DifferentPixels(pages[1], expected), 0);
  EXPECT_EQ(DifferentPixels(pages[2], Picture(kWidth, kHeight)), 0);

  // ABORTDOC drops a job.
  ASSERT_GT(Escape(dc, STARTDOC, 4, "DROP", nullptr), 0);
  ASSERT_EQ(PrintPageByBands(dc, DrawSample), 1);
  EXPECT_GT(Escape(dc, ABORTDOC, 0, nullptr, nullptr), 0);
  EXPECT_EQ(RecordingOf(kDevice).documentsDropped, 1);
  EXPECT_EQ(EndDoc(dc), SP_ERROR);  // no job open
  DeleteDC(dc);
}

TEST_F(RecorderTest, NextBandGivesEachFailureWhereTold) {
  for (int result : {SP_USERABORT, SP_OUTOFDISK, SP_OUTOFMEMORY, 0, SP_ERROR}) {
    const HDC dc = Open({{"BandHeight", "300"}, {"FailBand", "2,3," + std::to_string(result)}});
    DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_EQ(PrintPageByBands(dc, DrawSample), 1);
    int bands = 0;
    RECT band{};
    int got = 1;
    while ((got = Escape(dc, NEXTBAND, 0, nullptr, &band)) > 0 && !EmptyBand(band)) ++bands;
    EXPECT_EQ(got, result);
    EXPECT_EQ(bands, 2) << result;  // the third band of page 2 failed
    // The job is dead: more calls fail, AbortDoc closes it.
    EXPECT_LT(Escape(dc, NEXTBAND, 0, nullptr, &band), 0);
    EXPECT_EQ(AbortDoc(dc), 1);
    const PrintRecording r = RecordingOf(kDevice);
    EXPECT_EQ(r.pagesDone, 1);
    EXPECT_EQ(r.documentsDone, 0);
    EXPECT_EQ(r.documentsDropped, 1);
    DeleteDC(dc);
  }
}

int& AbortCalls() {
  static int calls = 0;
  return calls;
}
int& AbortAfter() {
  static int after = 0;
  return after;
}

BOOL CALLBACK CountingAbortProc(HDC, int) { return ++AbortCalls() != AbortAfter(); }

TEST_F(RecorderTest, AbortProcedureRunsEachBandAndStopsTheJob) {
  const HDC dc = Open({{"BandHeight", "300"}});  // 4 bands a page
  AbortCalls() = 0;
  AbortAfter() = 0;
  EXPECT_EQ(Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(CountingAbortProc), nullptr), 1);
  DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
  ASSERT_GT(StartDoc(dc, &info), 0);
  ASSERT_EQ(PrintPageByBands(dc, DrawSample), 1);
  EXPECT_EQ(AbortCalls(), 5);  // four bands and the empty one
  EXPECT_EQ(EndPage(dc), 1);
  EXPECT_EQ(AbortCalls(), 6);
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_EQ(AbortCalls(), 7);

  // A 0 on the third call cancels the job there.
  AbortCalls() = 0;
  AbortAfter() = 3;
  ASSERT_GT(StartDoc(dc, &info), 0);
  EXPECT_EQ(PrintPageByBands(dc, DrawSample), SP_USERABORT);
  EXPECT_EQ(AbortCalls(), 3);
  EXPECT_LT(EndDoc(dc), 0);
  const PrintRecording r = RecordingOf(kDevice);
  EXPECT_EQ(r.documentsDone, 1);
  EXPECT_EQ(r.documentsDropped, 1);
  EXPECT_EQ(r.abortProcCalls, 10);

  // A job stopped between pages is dropped at EndDoc, not finished.
  AbortCalls() = 0;
  AbortAfter() = 6;
  ASSERT_GT(StartDoc(dc, &info), 0);
  ASSERT_EQ(PrintPageByBands(dc, DrawSample), 1);
  EXPECT_EQ(EndDoc(dc), SP_USERABORT);
  EXPECT_EQ(RecordingOf(kDevice).documentsDropped, 2);
  EXPECT_EQ(RecordingOf(kDevice).documentsDone, 1);
  DeleteDC(dc);
}

TEST_F(RecorderTest, ADeletedDcDropsItsJob) {
  const HDC dc = Open();
  DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
  ASSERT_GT(StartDoc(dc, &info), 0);
  ASSERT_EQ(PrintPageByBands(dc, DrawSample), 1);
  const int live = orvanta::testing::LiveGdiObjects();
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(orvanta::testing::LiveGdiObjects(), live - 1);
  EXPECT_EQ(RecordingOf(kDevice).documentsDropped, 1);
  EXPECT_EQ(StartDoc(dc, &info), SP_ERROR);
}

}  // namespace
