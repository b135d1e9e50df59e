// The image window's four views driven from the menus, keys and mouse on
// pages of known size: the view rectangle, the mapping and the scroll
// ranges each view sets, what the window then shows (against libtiff's
// decode where it is one page pixel a window pixel, against a reference
// picture otherwise), and scrolling up to the page's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "orvanta/host.h"
#include "orvanta/input.h"
#include "orvanta/script.h"
#include "orvanta/testing.h"
#include "platform/tests/golden_picture.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/main_window.h"
#include "viewer/tests/viewer_session.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;
using viewer_session::Step;
using viewer_session::ViewerSession;
using Check = std::function<void()>;

constexpr uint32_t kGrey = 0xC0C0C0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

RECT Client() {
  RECT client;
  GetClientRect(g_ViewerState.FaxDocument.imageWindow, &client);
  return client;
}

// What the image window shows, one RGB value a pixel.
struct Shown {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

HBITMAP CaptureImageWindow() {
  return golden_picture::ClientBitmap(g_ViewerState.FaxDocument.imageWindow);
}

Shown ShownColours() {
  const HBITMAP copy = CaptureImageWindow();
  BITMAP bm{};
  GetObject(copy, sizeof bm, &bm);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = bm.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  const size_t stride = (static_cast<size_t>(bm.bmWidth) * 3 + 3) / 4 * 4;
  std::vector<BYTE> bits(stride * static_cast<size_t>(bm.bmHeight));
  const HDC screen = GetDC(0);
  GetDIBits(screen, copy, 0, static_cast<UINT>(bm.bmHeight), bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  DeleteObject(copy);
  Shown shown;
  shown.width = bm.bmWidth;
  shown.height = bm.bmHeight;
  shown.rgb.resize(static_cast<size_t>(shown.width) * shown.height);
  for (int y = 0; y < shown.height; ++y) {
    const BYTE* row = bits.data() + stride * static_cast<size_t>(shown.height - 1 - y);
    for (int x = 0; x < shown.width; ++x)
      shown.rgb[static_cast<size_t>(y) * shown.width + x] =
          static_cast<uint32_t>(row[x * 3 + 2]) << 16 | row[x * 3 + 1] << 8 | row[x * 3];
  }
  return shown;
}

// The w x h part of `page` from (x, y), 1 = black.
Image Crop(const Image& page, int x0, int y0, int w, int h) {
  Image part(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (page.Pixel(x0 + x, y0 + y)) part.SetPixel(x, y);
  return part;
}

// The w x h of what the window shows from (atX, atY), 1 = black; any
// colour other than black and white fails.
::testing::AssertionResult ShowsPageAt(const Shown& shown, const Image& want, int atX = 0,
                                       int atY = 0) {
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x) {
      const uint32_t c = shown.At(atX + x, atY + y);
      if (c != (want.Pixel(x, y) ? kBlack : kWhite))
        return ::testing::AssertionFailure()
               << "window pixel (" << x << ", " << y << ") is " << std::hex << c;
    }
  return ::testing::AssertionSuccess();
}

int RangeMax(int bar) {
  int low = -1, high = -1;
  GetScrollRange(g_ViewerState.FaxDocument.imageWindow, bar, &low, &high);
  EXPECT_EQ(low, 0);
  return high;
}

int Pos(int bar) { return GetScrollPos(g_ViewerState.FaxDocument.imageWindow, bar); }

void ExpectView(const RECT& want) {
  const RECT& v = g_ViewerState.FaxDocument.viewRect;
  EXPECT_TRUE(v.left == want.left && v.top == want.top && v.right == want.right &&
              v.bottom == want.bottom)
      << "view (" << v.left << ", " << v.top << ", " << v.right << ", " << v.bottom << ") wanted ("
      << want.left << ", " << want.top << ", " << want.right << ", " << want.bottom << ")";
}

// A page point in window pixels through the view's mapping.
POINT ToWindow(int x, int y) {
  POINT p{x, y};
  const HDC dc = GetDC(g_ViewerState.FaxDocument.imageWindow);
  ApplyMapping(g_ViewerState.FaxDocument, dc);
  LPtoDP(dc, &p, 1);
  ReleaseDC(g_ViewerState.FaxDocument.imageWindow, dc);
  return p;
}

// A red pixel on the window that a repaint or a scroll would take away.
void Mark() {
  const HDC dc = GetDC(g_ViewerState.FaxDocument.imageWindow);
  SetPixel(dc, 40, 40, RGB(255, 0, 0));
  ReleaseDC(g_ViewerState.FaxDocument.imageWindow, dc);
}

bool StillMarked() {
  const HDC dc = GetDC(g_ViewerState.FaxDocument.imageWindow);
  const bool marked = GetPixel(dc, 40, 40) == RGB(255, 0, 0);
  ReleaseDC(g_ViewerState.FaxDocument.imageWindow, dc);
  return marked;
}

// The image window's picture against its reference in golden/;
// ORVANTA_REGENERATE_GOLDEN=1 writes the reference anew.
void ExpectGolden(const std::string& dir, const std::string& name) {
  ExpectGoldenPicture(CaptureImageWindow(), dir, name);
}

// A script step built when it runs (points known only then).
Check Script(std::function<std::string()> step) {
  return [step] {
    const std::string text = step();
    EXPECT_EQ(orvanta::script::RunStep(text), "") << text;
  };
}

class ViewsTest : public ViewerSession {
 protected:
  // One fine page of `width` x `height`, coded by pbmtog3.
  std::string PageFile(const std::string& name, int width, int height) const {
    const Image pattern = TestPattern(width, height - 1, static_cast<unsigned>(width));
    TiffBuilder builder;
    const std::string t4 = Encode(pattern);
    const uint32_t offset = builder.AddData(t4);
    builder.AddDirectory(FaxPageFields(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                       offset, static_cast<uint32_t>(t4.size()), 196));
    return Write(name, builder.Build().bytes);
  }

  // The page the viewer holds for the first page of `tiff`.
  Image ExpectedPage(const std::string& tiff) const {
    const Image decoded = TifftopnmPage(dir_, tiff, 0);
    return ViewerPage(decoded, true, decoded.height - 1);
  }
};

TEST_F(ViewsTest, FitWidthSpansThePageBetweenTheMarginsAndScrollsDownTheRest) {
  // Margins of 0.0 and 2.0 cm: 0 and 170 page pixels.
  WriteFile(orvanta::SessionRoot() + "/drive_c/WINDOWS/ZELTA_VW.INI",
            "[Configuration]\r\nLeftMargin=0\r\nRightMargin=20\r\n");
  const std::string dir = dir_;
  Run(DosName(Sample()), {Check([&] {
        const FaxDocument& doc = g_ViewerState.FaxDocument;
        const RECT c = Client();
        ASSERT_EQ(doc.viewMode, FitWidth);
        const int bottom = static_cast<int>(static_cast<double>(c.bottom) * 1558 / c.right);
        ExpectView(RECT{0, 0, 1558, bottom});
        EXPECT_EQ(doc.mapping.mapMode, MM_ISOTROPIC);
        // Column 0 at the window's left edge, column 1558 at its right.
        EXPECT_EQ(ToWindow(0, 0).x, 0);
        EXPECT_NEAR(ToWindow(1558, 0).x, c.right, 1);
        EXPECT_NEAR(ToWindow(0, bottom).y, c.bottom, 1);
        EXPECT_EQ(RangeMax(SB_VERT), 2292 - bottom);
        EXPECT_EQ(Pos(SB_VERT), 0);
        EXPECT_EQ(RangeMax(SB_HORZ), 1728 - 1558);
        EXPECT_EQ(Pos(SB_HORZ), 0);
        ExpectGolden(dir, "view_fit_width.png");
        // Below the bar, 30 pixels high, the image window fills the frame.
        RECT frame, image;
        GetClientRect(MainWindow(), &frame);
        GetWindowRect(doc.imageWindow, &image);
        POINT origin{0, 0};
        ClientToScreen(MainWindow(), &origin);
        EXPECT_EQ(image.left - origin.x, 0);
        EXPECT_EQ(image.top - origin.y, 30);
        EXPECT_EQ(image.right - image.left, frame.right);
        EXPECT_EQ(image.bottom - image.top, frame.bottom - 30);
      })});
}

TEST_F(ViewsTest, OneBitPerPixelShowsThePageOneToOneFromItsTopLeft) {
  const Image page = ExpectedPage(Sample());
  const std::string dir = dir_;
  Run(DosName(Sample()),
      {"menu View > One bit per pixel", Check([&] {
         const FaxDocument& doc = g_ViewerState.FaxDocument;
         const RECT c = Client();
         ExpectView(RECT{0, 0, c.right, c.bottom});
         EXPECT_EQ(doc.mapping.mapMode, MM_TEXT);
         EXPECT_EQ(ToWindow(700, 500).x, 700);
         EXPECT_EQ(ToWindow(700, 500).y, 500);
         EXPECT_EQ(RangeMax(SB_VERT), 2292 - c.bottom);
         EXPECT_EQ(RangeMax(SB_HORZ), 1728 - c.right);
         EXPECT_TRUE(ShowsPageAt(ShownColours(), Crop(page, 0, 0, c.right, c.bottom)));
         ExpectGolden(dir, "view_one_bit_per_pixel.png");
       })});
}

TEST_F(ViewsTest, WholePageIsScaledIntoTheWindowCentredAcrossInsideItsFrame) {
  const std::string dir = dir_;
  Run(DosName(Sample()),
      {"key Ctrl+F", Check([&] {
         const FaxDocument& doc = g_ViewerState.FaxDocument;
         const ViewMapping& m = doc.mapping;
         const RECT c = Client();
         // No bars: the whole image window.
         EXPECT_EQ(RangeMax(SB_VERT), 0);
         EXPECT_EQ(RangeMax(SB_HORZ), 0);
         const int vx = std::min<int>(c.right, 1728);
         const int vy = std::min<int>(c.bottom, 2292);
         ASSERT_LT(static_cast<double>(vy) / vx, 2292.0 / 1728);
         const int x = static_cast<int>(c.right / 2 - 1728 * (static_cast<double>(vy) / 2292) / 2);
         EXPECT_EQ(m.mapMode, MM_ISOTROPIC);
         EXPECT_EQ(m.windowExt.x, 1728);
         EXPECT_EQ(m.windowExt.y, 2292);
         EXPECT_EQ(m.viewportOrg.x, x + 20);
         EXPECT_EQ(m.viewportOrg.y, 20);
         EXPECT_EQ(m.viewportExt.x, vx - 40);
         EXPECT_EQ(m.viewportExt.y, vy - 40);
         // The page keeps its aspect: the height is the limit.
         const POINT top = ToWindow(0, 0);
         const POINT end = ToWindow(1728, 2292);
         EXPECT_EQ(top.x, x + 20);
         EXPECT_EQ(top.y, 20);
         EXPECT_NEAR(end.y, c.bottom - 20, 1);
         EXPECT_NEAR(end.x - top.x, 1728.0 * (vy - 40) / 2292, 1);
         ExpectGolden(dir, "view_whole_page.png");
         Mark();
       }),
       // The scroll keys do nothing to the whole page.
       "key Down", "key Ctrl+Right", Check([] {
         EXPECT_TRUE(StillMarked());
         EXPECT_EQ(g_ViewerState.FaxDocument.viewMode, WholePage);
       })});
}

TEST_F(ViewsTest, ZoomShowsTheDraggedRectangleAtTheWindowsAspect) {
  const std::string dir = dir_;
  RECT dragged{};
  auto press = Check([&] {
    POINT corners[2] = {{150, 100}, {450, 250}};
    const HDC dc = GetDC(g_ViewerState.FaxDocument.imageWindow);
    ApplyMapping(g_ViewerState.FaxDocument, dc);
    DPtoLP(dc, corners, 2);
    ReleaseDC(g_ViewerState.FaxDocument.imageWindow, dc);
    dragged = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    POINT at{150, 100};
    ClientToScreen(g_ViewerState.FaxDocument.imageWindow, &at);
    orvanta::input::MouseMove(at.x, at.y);
    orvanta::input::MouseButton(orvanta::input::Button::Left, true);
  });
  auto move = Check([] {
    POINT at{450, 250};
    ClientToScreen(g_ViewerState.FaxDocument.imageWindow, &at);
    orvanta::input::MouseMove(at.x, at.y);
  });
  auto release = Check([] { orvanta::input::MouseButton(orvanta::input::Button::Left, false); });
  Run(DosName(Sample()), {"key Ctrl+Z", press, move, release, "wait idle", Check([&] {
                            const FaxDocument& doc = g_ViewerState.FaxDocument;
                            const ViewMapping& m = doc.mapping;
                            const RECT c = Client();
                            EXPECT_EQ(doc.viewMode, ZoomView);
                            const int dw = dragged.right - dragged.left;
                            const int dh = dragged.bottom - dragged.top;
                            EXPECT_EQ(m.mapMode, MM_ISOTROPIC);
                            EXPECT_EQ(m.windowExt.x, dw);
                            EXPECT_EQ(m.windowExt.y, dh);
                            EXPECT_EQ(m.viewportExt.x, c.right);
                            EXPECT_EQ(m.viewportExt.y, c.bottom);
                            // The dragged rectangle fills the window on its limiting axis;
                            // the view grows from its top-left corner to the window's aspect.
                            const double scale = std::min(static_cast<double>(c.right) / dw,
                                                          static_cast<double>(c.bottom) / dh);
                            const RECT& v = doc.viewRect;
                            EXPECT_EQ(v.left, dragged.left);
                            EXPECT_EQ(v.top, dragged.top);
                            EXPECT_NEAR(v.right - v.left, c.right / scale, 1);
                            EXPECT_NEAR(v.bottom - v.top, c.bottom / scale, 1);
                            EXPECT_EQ(ToWindow(dragged.left, dragged.top).x, 0);
                            EXPECT_EQ(ToWindow(dragged.left, dragged.top).y, 0);
                            EXPECT_EQ(Pos(SB_VERT), v.top);
                            EXPECT_EQ(Pos(SB_HORZ), v.left);
                            EXPECT_TRUE(orvanta::testing::Beeps().empty());
                            ExpectGolden(dir, "view_zoom.png");
                          })});
}

TEST_F(ViewsTest, SmallPageIsShownOneToOneAtTheTopLeftWithGreyAroundAndNoBars) {
  const std::string file = PageFile("small.tif", 320, 120);
  const Image page = ExpectedPage(file);
  ASSERT_EQ(page.width, 320);
  Run(DosName(file), {"menu View > One bit per pixel", Check([&] {
                        ExpectView(RECT{0, 0, 320, 120});
                        EXPECT_EQ(RangeMax(SB_VERT), 0);
                        EXPECT_EQ(RangeMax(SB_HORZ), 0);
                        const Shown shown = ShownColours();
                        EXPECT_TRUE(ShowsPageAt(shown, page));
                        int notGrey = 0;
                        for (int y = 0; y < shown.height; ++y)
                          for (int x = 0; x < shown.width; ++x)
                            if ((x >= 320 || y >= 120) && shown.At(x, y) != kGrey) ++notGrey;
                        EXPECT_EQ(notGrey, 0);
                      }),
                      // The keys find nothing to scroll.
                      "key Down", "key Right", Check([&] {
                        ExpectView(RECT{0, 0, 320, 120});
                        EXPECT_TRUE(ShowsPageAt(ShownColours(), page));
                      })});
}

TEST_F(ViewsTest, SmallWholePageIsShownOneToOneCentredInsideItsWholeLitFrame) {
  const std::string file = PageFile("small.tif", 320, 120);
  const Image page = ExpectedPage(file);
  Run(DosName(file), {"key Ctrl+F", Check([&] {
                        const RECT c = Client();
                        const POINT top = ToWindow(0, 0);
                        const POINT end = ToWindow(320, 120);
                        EXPECT_EQ(end.x - top.x, 320);
                        EXPECT_EQ(end.y - top.y, 120);
                        EXPECT_EQ(top.x, (c.right - 320) / 2);
                        EXPECT_EQ(top.y, (c.bottom - 120) / 2);
                        const Shown shown = ShownColours();
                        EXPECT_TRUE(ShowsPageAt(shown, page, top.x, top.y));
                        // The frame 30 pixels out, all of it in the window:
                        // white above and to the left, black below and to
                        // the right, grey between it and the page and
                        // outside it but for the window's white top line.
                        const POINT f0 = ToWindow(-30, -30);
                        const POINT f1 = ToWindow(320 + 30, 120 + 30);
                        ASSERT_GE(f0.x, 0);
                        ASSERT_GE(f0.y, 0);
                        ASSERT_LE(f1.x, c.right);
                        ASSERT_LE(f1.y, c.bottom);
                        int wrong = 0;
                        for (int y = 0; y < shown.height; ++y)
                          for (int x = 0; x < shown.width; ++x) {
                            if (x >= top.x && x < end.x && y >= top.y && y < end.y) continue;
                            const bool inFrame = x >= f0.x && x < f1.x && y >= f0.y && y < f1.y;
                            uint32_t want = kGrey;
                            if (y == 0 || (inFrame && (y == f0.y || x == f0.x)))
                              want = kWhite;
                            else if (inFrame && (y == f1.y - 1 || x == f1.x - 1))
                              want = kBlack;
                            if (shown.At(x, y) != want) ++wrong;
                          }
                        EXPECT_EQ(wrong, 0);
                      })});
}

// The scroll keys and the scroll bars' arrows, step by step to the page's
// edges, in the two views with scroll bars: each move by its step, none
// past an edge, and at an edge no repaint either.
TEST_F(ViewsTest, ScrollingMovesByItsStepsAndStopsAtThePageEdges) {
  const Image page = ExpectedPage(Sample());
  enum Move { PageStep, LineStep, ToEnd, None };
  struct Case {
    const char* action;  // a key, or "arrow up/down/left/right"
    bool vertical;
    int sign;
    Move move;
  };
  const std::vector<Case> vertical = {
      {"key Down", true, 1, PageStep},   {"arrow down", true, 1, LineStep},
      {"key Ctrl+Down", true, 1, ToEnd}, {"key Down", true, 1, None},
      {"arrow down", true, 1, None},     {"key Up", true, -1, PageStep},
      {"arrow up", true, -1, LineStep},  {"key Ctrl+Up", true, -1, ToEnd},
      {"key Up", true, -1, None},        {"arrow up", true, -1, None},
  };
  const std::vector<Case> across = {
      {"key Right", false, 1, PageStep},   {"arrow right", false, 1, LineStep},
      {"key Ctrl+Right", false, 1, ToEnd}, {"key Right", false, 1, None},
      {"arrow right", false, 1, None},     {"key Left", false, -1, PageStep},
      {"arrow left", false, -1, LineStep}, {"key Ctrl+Left", false, -1, ToEnd},
      {"key Left", false, -1, None},       {"arrow left", false, -1, None},
  };
  // Fitted to the width the view has only the right margin's room across:
  // a page step reaches the edge.
  const std::vector<Case> fittedAcross = {
      {"key Right", false, 1, PageStep},
      {"arrow right", false, 1, None},
      {"key Ctrl+Left", false, -1, ToEnd},
      {"arrow left", false, -1, None},
  };
  struct View {
    const char* menu;
    std::vector<Case> cases;
  };
  std::vector<View> views = {{"One bit per pixel", vertical},
                             {"Fit page width into screen", vertical}};
  views[0].cases.insert(views[0].cases.end(), across.begin(), across.end());
  views[1].cases.insert(views[1].cases.end(), fittedAcross.begin(), fittedAcross.end());
  // The arrow of a scroll bar in screen pixels.
  auto arrow = [](const std::string& which) {
    const HWND image = g_ViewerState.FaxDocument.imageWindow;
    const RECT c = Client();
    POINT p{};
    if (which == "up") p = POINT{c.right + 4, 4};
    if (which == "down") p = POINT{c.right + 4, c.bottom - 4};
    if (which == "left") p = POINT{4, c.bottom + 4};
    if (which == "right") p = POINT{c.right - 4, c.bottom + 4};
    ClientToScreen(image, &p);
    return "click " + std::to_string(p.x) + " " + std::to_string(p.y);
  };
  for (const View& v : views) {
    const char* view = v.menu;
    std::vector<Step> steps{std::string("menu View > ") + view};
    RECT before{};
    for (const Case& c : v.cases) {
      steps.push_back(Check([&before, c] {
        before = g_ViewerState.FaxDocument.viewRect;
        // A mark that a repaint or a scroll would take away.
        if (c.move != None) return;
        const HDC dc = GetDC(g_ViewerState.FaxDocument.imageWindow);
        SetPixel(dc, 40, 40, RGB(255, 0, 0));
        ReleaseDC(g_ViewerState.FaxDocument.imageWindow, dc);
      }));
      const std::string action = c.action;
      if (action.rfind("arrow ", 0) == 0)
        steps.push_back(Script([arrow, action] { return arrow(action.substr(6)); }));
      else
        steps.push_back(action);
      steps.push_back(Check([&before, &page, c, view] {
        SCOPED_TRACE(std::string(view) + ": " + c.action);
        const FaxDocument& doc = g_ViewerState.FaxDocument;
        RECT inPage = ClientInPageUnits(g_ViewerState.FaxDocument);
        const int a = c.vertical ? std::abs(inPage.bottom - inPage.top)
                                 : std::abs(inPage.right - inPage.left);
        const int low = c.vertical ? before.top : before.left;
        const int high = c.vertical ? before.bottom : before.right;
        const int extent = c.vertical ? 2292 : 1728;
        const int room = c.sign > 0 ? extent - high : low;
        int d = 0;
        if (c.move == PageStep) d = std::min(c.vertical ? a / 8 + 1 : a / 5 + 1, room);
        if (c.move == LineStep) d = std::min(c.vertical ? a / 16 + 1 : a / 10 + 1, room);
        if (c.move == ToEnd) d = room;
        ASSERT_TRUE(c.move == None || d > 0) << "no room to move";
        RECT want = before;
        OffsetRect(&want, c.vertical ? 0 : c.sign * d, c.vertical ? c.sign * d : 0);
        ExpectView(want);
        EXPECT_EQ(Pos(SB_VERT), want.top);
        EXPECT_EQ(Pos(SB_HORZ), want.left);
        if (c.move == None) {
          const HDC dc = GetDC(doc.imageWindow);
          EXPECT_EQ(GetPixel(dc, 40, 40), RGB(255, 0, 0)) << "repainted";
          ReleaseDC(doc.imageWindow, dc);
          InvalidateRect(doc.imageWindow, nullptr, FALSE);
          UpdateWindow(doc.imageWindow);
        }
        // One to one, the moved picture and the strip drawn beside it are
        // the page at the new place.
        if (doc.viewMode == OneBitPerPixel && c.move != None) {
          const RECT cl = Client();
          EXPECT_TRUE(
              ShowsPageAt(ShownColours(), Crop(page, want.left, want.top, cl.right, cl.bottom)));
        }
      }));
    }
    Run(DosName(Sample()), steps);
  }
}

// Black pixels of `a` that `b` does not have black.
int BlackOnlyIn(const Shown& a, const Shown& b) {
  int n = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i)
    if (a.rgb[i] == kBlack && b.rgb[i] != kBlack) ++n;
  return n;
}

// Pixels of the page's box (window pixels) that are not black in one
// picture and white in the other.
int NotSwapped(const Shown& a, const Shown& b, const RECT& box) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const uint32_t p = a.At(x, y), q = b.At(x, y);
      if (!((p == kWhite && q == kBlack) || (p == kBlack && q == kWhite))) ++n;
    }
  return n;
}

// The whole page drawn small: Enhance Black keeps every pixel shown black
// that the plain drawing shows black, Enhance White keeps the white ones,
// whether or not the picture is inverted, and for a page whose own
// photometric interpretation shows it inverted.
TEST_F(ViewsTest, EnhancementsKeepTheColourTheyNameWhenThePageIsShownSmall) {
  const Image pattern = TestPattern(1728, 1199, 3);
  for (const bool minIsBlack : {false, true}) {
    SCOPED_TRACE(minIsBlack ? "min-is-black page" : "min-is-white page");
    TiffBuilder builder;
    const std::string t4 = Encode(pattern);
    const uint32_t offset = builder.AddData(t4);
    std::vector<TiffField> fields =
        FaxPageFields(1728, 1200, offset, static_cast<uint32_t>(t4.size()), 196);
    if (minIsBlack)
      for (TiffField& f : fields)
        if (f.tag == 262) f = Short(262, {1});
    builder.AddDirectory(fields);
    const std::string file = Write("page.tif", builder.Build().bytes);
    // By enhancement: plain, Enhance Black, Enhance White; then inverted.
    enum { Plain, Black, White, Again, InvertedPlain, InvertedBlack, InvertedWhite, InvertedAgain };
    std::vector<Shown> shots(8);
    RECT box{};
    auto take = [&shots, &box](int shot, int16_t enhancement) {
      return Check([&shots, &box, shot, enhancement] {
        EXPECT_EQ(g_ViewerState.FaxDocument.enhancement, enhancement) << "shot " << shot;
        shots[shot] = ShownColours();
        const POINT a = ToWindow(0, 0), b = ToWindow(1728, 1200);
        box = RECT{a.x, a.y, b.x, b.y};
      });
    };
    auto keeps = [&shots](int plain, int black, int white) {
      return Check([&shots, plain, black, white] {
        SCOPED_TRACE("shots " + std::to_string(plain));
        EXPECT_EQ(BlackOnlyIn(shots[plain], shots[black]), 0);
        EXPECT_EQ(BlackOnlyIn(shots[white], shots[plain]), 0);
        // The modes differ on this page, or the test shows nothing.
        EXPECT_GT(BlackOnlyIn(shots[black], shots[white]), 1000);
      });
    };
    // Shown inverted: by Invert, or by the page itself.
    const int16_t keepBlack = minIsBlack ? BLACKONWHITE : WHITEONBLACK;
    const int16_t keepWhite = minIsBlack ? WHITEONBLACK : BLACKONWHITE;
    ReleaseDocument();
    Run(DosName(file),
        {"key Ctrl+F", take(Plain, COLORONCOLOR), "menu Enhance > Enhance Black",
         take(Black, keepBlack), "menu Enhance > Enhance White", take(White, keepWhite),
         keeps(Plain, Black, White), "menu Enhance > Normal Enhancement", take(Again, COLORONCOLOR),
         Check([&] { EXPECT_EQ(shots[Again].rgb, shots[Plain].rgb); }),
         // Invert turns the picture over in place; drawn anew it is the same.
         "menu View > Invert", take(InvertedPlain, COLORONCOLOR),
         Check([&] { EXPECT_EQ(NotSwapped(shots[Plain], shots[InvertedPlain], box), 0); }),
         "menu Enhance > Enhance Black", take(InvertedBlack, keepWhite),
         "menu Enhance > Enhance White", take(InvertedWhite, keepBlack),
         keeps(InvertedPlain, InvertedBlack, InvertedWhite), "menu Enhance > Normal Enhancement",
         take(InvertedAgain, COLORONCOLOR),
         Check([&] { EXPECT_EQ(shots[InvertedAgain].rgb, shots[InvertedPlain].rgb); })});
  }
}

// The smallest rectangles the tools take are counted in page pixels: drawn
// small, a drag of a few window pixels covers more of the page than that.
TEST_F(ViewsTest, DragsAreMeasuredInPagePixelsAgainstTheToolsSmallestSizes) {
  struct Case {
    const char* view;
    const char* tool;
    POINT from;  // window pixels from the page's top-left corner
    int dx, dy;  // window pixels dragged
    int smallest;
  };
  const Case cases[] = {
      {"key Ctrl+F", "key Ctrl+Z", {100, 100}, 2, 2, 10},
      {"key Ctrl+F", "key Ctrl+Z", {100, 100}, 4, 4, 10},
      {"key Ctrl+F", "key Ctrl+Z", {100, 100}, 40, 1, 10},
      {"key Ctrl+F", "menu Edit > Select for Copy", {100, 100}, 1, 1, 2},
      {"key Ctrl+F", "menu Edit > Select for Copy", {100, 100}, 0, 30, 2},
      {"key Ctrl+W", "menu Edit > Select for Copy", {100, 100}, 1, 1, 2},
      {"key Ctrl+W", "menu Edit > Select for Copy", {100, 100}, 2, 2, 2},
      {"key Ctrl+W", "key Ctrl+Z", {100, 100}, 6, 6, 10},
      {"key Ctrl+W", "key Ctrl+Z", {100, 100}, 8, 8, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.view) + ", " + c.tool + ", " + std::to_string(c.dx) + " x " +
                 std::to_string(c.dy));
    POINT from{}, to{};
    RECT inPage{};
    RECT viewBefore{};
    const bool zoom = std::string(c.tool) == "key Ctrl+Z";
    ReleaseDocument();
    Run(DosName(Sample()),
        {c.view, c.tool, Check([&] {
           const POINT corner = ToWindow(0, 0);
           from =
               POINT{std::max<int>(0, corner.x) + c.from.x, std::max<int>(0, corner.y) + c.from.y};
           to = POINT{from.x + c.dx, from.y + c.dy};
           POINT ends[2] = {from, to};
           const HDC dc = GetDC(g_ViewerState.FaxDocument.imageWindow);
           ApplyMapping(g_ViewerState.FaxDocument, dc);
           DPtoLP(dc, ends, 2);
           ReleaseDC(g_ViewerState.FaxDocument.imageWindow, dc);
           inPage = RECT{ends[0].x, ends[0].y, ends[1].x, ends[1].y};
           viewBefore = g_ViewerState.FaxDocument.viewRect;
           POINT p = from;
           ClientToScreen(g_ViewerState.FaxDocument.imageWindow, &p);
           orvanta::input::MouseMove(p.x, p.y);
           orvanta::input::MouseButton(orvanta::input::Button::Left, true);
         }),
         Check([&] {
           POINT p = to;
           ClientToScreen(g_ViewerState.FaxDocument.imageWindow, &p);
           orvanta::input::MouseMove(p.x, p.y);
         }),
         Check([] { orvanta::input::MouseButton(orvanta::input::Button::Left, false); }),
         "wait idle", Check([&] {
           const FaxDocument& doc = g_ViewerState.FaxDocument;
           const bool large =
               inPage.right - inPage.left > c.smallest && inPage.bottom - inPage.top > c.smallest;
           EXPECT_TRUE(orvanta::testing::Beeps().empty());
           if (zoom) {
             const RECT& v = doc.viewRect;
             EXPECT_EQ(v.left == inPage.left && v.top == inPage.top, large);
             if (!large) ExpectView(viewBefore);
           } else {
             EXPECT_EQ(doc.selectionMarked != 0, large);
             if (large) {
               const RECT& s = doc.selectionRect;
               EXPECT_EQ(s.right - s.left, inPage.right - inPage.left);
               EXPECT_EQ(s.bottom - s.top, inPage.bottom - inPage.top);
             }
           }
         })});
  }
}

// The zoom tool switched on over the whole page takes a rectangle anywhere
// on the page, and a press beside the page only beeps.
TEST_F(ViewsTest, ZoomFromTheWholePageReachesAllOfItButNotItsSurroundings) {
  POINT corner{};
  auto press = [&](POINT offset, POINT moveTo) {
    return std::vector<Step>{
        Check([&corner, offset] {
          POINT p{corner.x + offset.x, corner.y + offset.y};
          ClientToScreen(g_ViewerState.FaxDocument.imageWindow, &p);
          orvanta::input::MouseMove(p.x, p.y);
          orvanta::input::MouseButton(orvanta::input::Button::Left, true);
        }),
        Check([&corner, moveTo] {
          POINT p{corner.x + moveTo.x, corner.y + moveTo.y};
          ClientToScreen(g_ViewerState.FaxDocument.imageWindow, &p);
          orvanta::input::MouseMove(p.x, p.y);
        }),
        Check([] { orvanta::input::MouseButton(orvanta::input::Button::Left, false); }),
        "wait idle"};
  };
  std::vector<Step> steps{"key Ctrl+F", "key Ctrl+Z", Check([&] {
                            // Where the page's bottom-right corner is shown.
                            corner = ToWindow(1728, 2292);
                            orvanta::testing::ClearRecords();
                          })};
  // Beside the page, to the right of its corner: a beep, nothing else.
  for (const Step& s : press({10, -10}, {-100, -100})) steps.push_back(s);
  steps.push_back(Check([] {
    EXPECT_EQ(orvanta::testing::Beeps(), std::vector<UINT>{0});
    EXPECT_EQ(GetCapture(), 0);
  }));
  // The page's bottom-right part, far outside the view rectangle of the
  // whole page's window, is zoomed into.
  for (const Step& s : press({-60, -60}, {-5, -5})) steps.push_back(s);
  steps.push_back(Check([] {
    const FaxDocument& doc = g_ViewerState.FaxDocument;
    EXPECT_EQ(doc.viewMode, ZoomView);
    EXPECT_GT(doc.viewRect.top, 2000);
    EXPECT_GT(doc.viewRect.left, 1400);
    EXPECT_LE(doc.viewRect.bottom, 2292);
    EXPECT_LE(doc.viewRect.right, 1728);
    EXPECT_EQ(orvanta::testing::Beeps(), std::vector<UINT>{0});
  }));
  Run(DosName(Sample()), steps);
}

// Choosing the view already shown does nothing: the place in the page stays.
TEST_F(ViewsTest, TheViewAlreadyShownChosenAgainKeepsItsPlace) {
  for (const char* view : {"menu View > One bit per pixel", "key Ctrl+W"}) {
    SCOPED_TRACE(view);
    RECT scrolled{};
    ReleaseDocument();
    Run(DosName(Sample()), {view, "key Down", "key Down", Check([&] {
                              scrolled = g_ViewerState.FaxDocument.viewRect;
                              ASSERT_GT(scrolled.top, 0);
                              Mark();
                            }),
                            view, Check([&] {
                              ExpectView(scrolled);
                              EXPECT_TRUE(StillMarked());
                            })});
  }
}

// With both tools on, a press selects.
TEST_F(ViewsTest, WithBothToolsOnAPressSelects) {
  auto input = [](POINT at, bool press) {
    return Check([at, press] {
      POINT p = at;
      ClientToScreen(g_ViewerState.FaxDocument.imageWindow, &p);
      orvanta::input::MouseMove(p.x, p.y);
      if (press) orvanta::input::MouseButton(orvanta::input::Button::Left, true);
    });
  };
  RECT view{};
  Run(DosName(Sample()), {"key Ctrl+Z", "menu Edit > Select for Copy", Check([&] {
                            EXPECT_TRUE(MenuState(IDM_ZOOM_MODE) & MF_CHECKED);
                            EXPECT_TRUE(MenuState(IDM_SELECT_FOR_COPY) & MF_CHECKED);
                            view = g_ViewerState.FaxDocument.viewRect;
                          }),
                          input({100, 100}, true), input({300, 250}, false), Check([] {
                            orvanta::input::MouseButton(orvanta::input::Button::Left, false);
                          }),
                          "wait idle", Check([&] {
                            EXPECT_TRUE(g_ViewerState.FaxDocument.selectionMarked);
                            ExpectView(view);
                          })});
}

// A thumb dragged along the vertical bar moves nothing until it is let go;
// then the page shows from the thumb's place.
TEST_F(ViewsTest, ADraggedThumbMovesThePictureWhenReleased) {
  const Image page = ExpectedPage(Sample());
  POINT grab{};
  Image before;
  Run(DosName(Sample()),
      {"menu View > One bit per pixel", Check([&] {
         const RECT c = Client();
         // The thumb sits just below the up arrow while the view is at the top.
         grab = POINT{c.right + GetSystemMetrics(SM_CXVSCROLL) / 2,
                      GetSystemMetrics(SM_CYVSCROLL) + 3};
         ClientToScreen(g_ViewerState.FaxDocument.imageWindow, &grab);
         orvanta::input::MouseMove(grab.x, grab.y);
         orvanta::input::MouseButton(orvanta::input::Button::Left, true);
       }),
       Check([&] { orvanta::input::MouseMove(grab.x, grab.y + 150); }), Check([&] {
         EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.top, 0);
         Mark();
       }),
       Check([&] {
         EXPECT_TRUE(StillMarked());
         orvanta::input::MouseButton(orvanta::input::Button::Left, false);
       }),
       "wait idle", Check([&] {
         const RECT& v = g_ViewerState.FaxDocument.viewRect;
         EXPECT_GT(v.top, 150);
         EXPECT_EQ(GetScrollPos(g_ViewerState.FaxDocument.imageWindow, SB_VERT), v.top);
         const RECT c = Client();
         EXPECT_TRUE(ShowsPageAt(ShownColours(), Crop(page, 0, v.top, c.right, c.bottom)));
       })});
}

// Closed, the window is grey below a white line along its top, without bars.
TEST_F(ViewsTest, ClosedTheWindowIsGreyWithAWhiteTopLine) {
  Run(DosName(Sample()),
      {"menu View > One bit per pixel", "key Down", "menu File > Close", Check([] {
         EXPECT_EQ(RangeMax(SB_VERT), 0);
         EXPECT_EQ(RangeMax(SB_HORZ), 0);
         const Shown shown = ShownColours();
         RECT c = Client();
         ASSERT_EQ(shown.width, c.right);
         int wrong = 0;
         for (int y = 0; y < shown.height; ++y)
           for (int x = 0; x < shown.width; ++x)
             if (shown.At(x, y) != (y == 0 ? kWhite : kGrey)) ++wrong;
         EXPECT_EQ(wrong, 0);
       })});
}

// The button let go at once after the last move, both queued together: the
// drag ends there, without waiting for more input.
TEST_F(ViewsTest, AReleaseQueuedBehindTheLastMoveEndsTheDrag) {
  auto at = [](POINT client) {
    ClientToScreen(g_ViewerState.FaxDocument.imageWindow, &client);
    orvanta::input::MouseMove(client.x, client.y);
  };
  Run(DosName(Sample()), {"menu Edit > Select for Copy", Check([&] {
                            at({100, 100});
                            orvanta::input::MouseButton(orvanta::input::Button::Left, true);
                          }),
                          Check([&] {
                            at({300, 250});
                            orvanta::input::MouseButton(orvanta::input::Button::Left, false);
                          }),
                          Check([] {
                            EXPECT_EQ(GetCapture(), 0);
                            EXPECT_TRUE(g_ViewerState.FaxDocument.selectionMarked);
                          })});
}

}  // namespace
