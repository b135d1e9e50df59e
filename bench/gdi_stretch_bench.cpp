// Scaling a fine fax page (1728 x 2200, one bit a pixel) with our
// StretchBlt in each stretch mode, against pixman's nearest-neighbour
// scaling of the same page; and a 1:1 copy of the page into a 24-bit
// bitmap against pixman's a1 -> x8r8g8b8 composite, taken in turns. Prints
// the medians and the ratio ours / pixman. --quick: one repetition, for a
// smoke test.
#include <pixman.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "bench/bench_support.h"
#include "win16/win16.h"

namespace {

// Keep this a multiple of 32: kPageWidth / 8 is used as the row stride without rounding, and
// pixman wants strides of whole 32-bit words.
constexpr int kPageWidth = 1728;
constexpr int kPageHeight = 2200;

// Text-like content: bands of short black runs between white gaps, with
// blank lines between the bands. Rows are 1728 bits = 216 bytes, a whole
// number of 32-bit words, so the same bytes serve both libraries.
std::vector<uint8_t> MakePage() {
  const int stride = kPageWidth / 8;
  // Starts with each bit set, which is white here; the runs below clear bits to draw black.
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * kPageHeight, 0xFF);
  std::mt19937 random(7);
  for (int y = 0; y < kPageHeight; ++y) {
    // Of each 32 rows the first 22 carry text and the last 10 stay white: row 21 is drawn, rows 22
    // to 31 are not, row 32 is again.
    if (y % 32 >= 22) continue;  // between lines of text
    int x = 100 + static_cast<int>(random() % 20);
    while (x < kPageWidth - 100) {
      const int black = 1 + static_cast<int>(random() % 6);
      for (int i = 0; i < black && x < kPageWidth; ++i, ++x)
        bits[static_cast<size_t>(y) * stride + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
      // Gaps are 1 to 12 pixels and runs 1 to 6, drawn anew for each row, so edges seldom line up
      // from row to row.
      x += 1 + static_cast<int>(random() % 12);
    }
  }
  return bits;
}

// A pixman target of one size and format, with its own pixels. The source is borrowed without
// taking a reference, so it must outlive this object, and its transform is shared by whoever draws
// from it.
struct PixmanScale {
  pixman_image_t* source;
  pixman_image_t* destination;
  std::vector<uint32_t> destinationBits;

  PixmanScale(pixman_image_t* src, int width, int height, pixman_format_code_t format, int bpp)
      : source(src) {
    // Rounds a row up to whole 32-bit words: 1240 pixels at 1 bit take 39 words, at 32 bits 1240
    // words.
    const int strideWords = (width * bpp + 31) / 32;
    // Must come before the image is created: pixman draws straight into this memory, so the vector
    // may not be resized afterwards.
    destinationBits.assign(static_cast<size_t>(strideWords) * height, 0);
    destination =
        pixman_image_create_bits(format, width, height, destinationBits.data(), strideWords * 4);
  }
  ~PixmanScale() { pixman_image_unref(destination); }
  // `width` and `height` have to be those given to the constructor, which sized the target.
  void Run(int width, int height, bool scale) {
    pixman_transform_t transform;
    // The transform leads from target to source, so shrinking takes a factor above 1: 1728 / 1024
    // = 1.6875 page pixels per target pixel. The identity has to be set as well, because the
    // shared source may still hold the scale of an earlier run.
    if (scale)
      pixman_transform_init_scale(
          &transform, pixman_double_to_fixed(static_cast<double>(kPageWidth) / width),
          pixman_double_to_fixed(static_cast<double>(kPageHeight) / height));
    else
      pixman_transform_init_identity(&transform);
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // PIXMAN_OP_SRC overwrites the target whatever it held, so repeated runs do the same work.
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, destination, 0, 0, 0, 0, 0, 0, width,
                             height);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = bench::QuickRun(argc, argv) ? 1 : 21;
  std::vector<uint8_t> page = MakePage();

  const HBITMAP pageBitmap = CreateBitmap(kPageWidth, kPageHeight, 1, 1, page.data());
  const HDC pageDC = CreateCompatibleDC(0);
  const HGDIOBJ oldPage = SelectObject(pageDC, pageBitmap);
  // pixman reads the vector's bytes in place, so `page` must stay alive and unmoved until this
  // image is released.
  pixman_image_t* pixmanPage = pixman_image_create_bits(
      PIXMAN_a1, kPageWidth, kPageHeight, reinterpret_cast<uint32_t*>(page.data()), kPageWidth / 8);
  if (pageBitmap == 0 || pageDC == 0 || pixmanPage == nullptr) {
    std::fprintf(stderr, "cannot set up the page\n");
    return 1;
  }

  struct Mode {
    int value;
    const char* name;
  };
  const Mode modes[] = {{BLACKONWHITE, "BLACKONWHITE"},
                        {WHITEONBLACK, "WHITEONBLACK"},
                        {COLORONCOLOR, "COLORONCOLOR"}};
  struct Size {
    int width, height;
  };
  std::printf("median of %d, taken in turns\n", repetitions);
  std::printf("%-44s %10s %10s %7s\n", "operation", "ours ms", "pixman ms", "ratio");
  bool ok = true;
  // At 24 bits pixman's target has 32 bits a pixel, so the two sides write different amounts of
  // memory there.
  for (const int bpp : {1, 24}) {
    for (const Size size : {Size{1024, 1304}, Size{1240, 1579}}) {
      const HBITMAP target = CreateBitmap(size.width, size.height, 1, bpp, nullptr);
      const HDC targetDC = CreateCompatibleDC(0);
      const HGDIOBJ oldTarget = SelectObject(targetDC, target);
      PixmanScale pixman(pixmanPage, size.width, size.height,
                         bpp == 1 ? PIXMAN_a1 : PIXMAN_x8r8g8b8, bpp == 1 ? 1 : 32);
      // pixman, then our StretchBlt in each mode, taken in turns.
      std::vector<std::function<void()>> works{[&] { pixman.Run(size.width, size.height, true); }};
      // `mode` is copied into each work, since the loop variable is gone by the time they run; the
      // rest is captured by reference and outlives the measurement.
      for (const Mode& mode : modes)
        works.push_back([&, mode] {
          // Set on each turn, because the three modes share one DC and the previous turn may have
          // left another mode in it.
          SetStretchBltMode(targetDC, mode.value);
          // The transfer stands before `&& ok` so that it still runs, and is still timed, after an
          // earlier failure.
          ok = StretchBlt(targetDC, 0, 0, size.width, size.height, pageDC, 0, 0, kPageWidth,
                          kPageHeight, SRCCOPY) &&
               ok;
        });
      const std::vector<double> medians = bench::MediansInTurns(repetitions, works);
      // medians[0] is pixman's and serves as the yardstick for all three modes, so mode m is found
      // at m + 1.
      for (size_t m = 0; m < std::size(modes); ++m) {
        char name[64];
        std::snprintf(name, sizeof name, "stretch to %dx%d %s %s", size.width, size.height,
                      bpp == 1 ? "mono" : "24-bit", modes[m].name);
        std::printf("%-44s %10.2f %10.2f %7.2f\n", name, medians[m + 1], medians[0],
                    medians[m + 1] / medians[0]);
      }
      // The old bitmap goes back in first, as GDI does not delete a bitmap that is still selected
      // into a DC.
      SelectObject(targetDC, oldTarget);
      DeleteDC(targetDC);
      DeleteObject(target);
    }
  }

  {
    const HBITMAP target = CreateBitmap(kPageWidth, kPageHeight, 1, 24, nullptr);
    const HDC targetDC = CreateCompatibleDC(0);
    const HGDIOBJ oldTarget = SelectObject(targetDC, target);
    // Same size as the page, so Run is called without scaling and the figure is that of format
    // conversion and copying.
    PixmanScale pixman(pixmanPage, kPageWidth, kPageHeight, PIXMAN_x8r8g8b8, 32);
    const std::vector<double> medians = bench::MediansInTurns(
        repetitions,
        {[&] { pixman.Run(kPageWidth, kPageHeight, false); },
         [&] {
           ok = BitBlt(targetDC, 0, 0, kPageWidth, kPageHeight, pageDC, 0, 0, SRCCOPY) && ok;
         }});
    const double theirs = medians[0];
    const double ours = medians[1];
    std::printf("%-44s %10.2f %10.2f %7.2f\n", "copy 1:1 mono to 24-bit", ours, theirs,
                ours / theirs);
    SelectObject(targetDC, oldTarget);
    DeleteDC(targetDC);
    DeleteObject(target);
  }

  pixman_image_unref(pixmanPage);
  SelectObject(pageDC, oldPage);
  DeleteDC(pageDC);
  DeleteObject(pageBitmap);
  // A failed transfer does not stop the table; it shows in the message and the exit status, after
  // the cleanup.
  if (!ok) {
    std::fprintf(stderr, "a transfer failed\n");
    return 1;
  }
  return 0;
}
