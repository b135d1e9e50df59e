// Golden pictures of what the desktop shows: an area of the screen written
// as a PNG and compared pixel for pixel (through netpbm's pngtopnm) with the
// picture of the same name in a golden folder (platform/tests/golden/ unless
// another is named). After a deliberate change to the look, run once with
// ORVANTA_REGENERATE_GOLDEN=1, look at the new picture and commit it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "orvanta/snapshot.h"
#include "win16/win16.h"

namespace golden_picture {

// The picture as pngtopnm decodes it (header and pixels); empty when it
// cannot.
inline std::string Decoded(const std::filesystem::path& png) {
  const std::filesystem::path out = png.string() + ".pnm";
  const std::string command =
      "pngtopnm '" + png.string() + "' > '" + out.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::string();
  std::ifstream in(out, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(out);
  return bytes;
}

// Where the last common dialog given RememberPlace as its hook stood on
// the screen.
inline RECT& DialogRect() {
  static RECT rect{};
  return rect;
}

inline UINT CALLBACK RememberPlace(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) GetWindowRect(dialog, &DialogRect());
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The `area` of the PNG file `picture` cut out into the PNG file `part`
// by netpbm; false when it could not.
inline bool CutPng(const std::filesystem::path& picture, const RECT& area,
                   const std::filesystem::path& part) {
  const std::string command =
      "pngtopnm '" + picture.string() + "' | pnmcut -left " + std::to_string(area.left) + " -top " +
      std::to_string(area.top) + " -width " + std::to_string(area.right - area.left) + " -height " +
      std::to_string(area.bottom - area.top) + " | pnmtopng > '" + part.string() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

// The client area of `window` as the screen shows it, as a new bitmap.
inline HBITMAP ClientBitmap(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  const HDC screen = GetDC(window);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return bitmap;
}

// Writes `bitmap` as the PNG file `png` and deletes it; false when it
// could not write.
inline bool WritePng(HBITMAP bitmap, const std::filesystem::path& png) {
  const bool written = orvanta::WriteBitmapPng(bitmap, png.string());
  DeleteObject(bitmap);
  return written;
}

// Expects the picture `made` to have the pixels of `golden`; with
// ORVANTA_REGENERATE_GOLDEN=1 it becomes the golden one instead.
inline void ExpectSameAsGolden(const std::filesystem::path& made,
                               const std::filesystem::path& golden) {
  namespace fs = std::filesystem;
  const char* regenerate = std::getenv("ORVANTA_REGENERATE_GOLDEN");
  if (regenerate != nullptr && std::string(regenerate) == "1") {
    fs::copy_file(made, golden, fs::copy_options::overwrite_existing);
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << "no golden picture; see the top of golden_picture.h";
  const std::string want = Decoded(golden), got = Decoded(made);
  ASSERT_FALSE(got.empty());
  EXPECT_TRUE(got == want) << "differs from " << golden << "; made " << made;
}

// `bitmap` (deleted) written as `name`.png in the test's temp folder and
// against the picture of that name in `folder`.
inline void ExpectBitmapMatches(HBITMAP bitmap, const std::string& name,
                                const std::filesystem::path& folder =
                                    std::filesystem::path(__FILE__).parent_path() / "golden") {
  const std::filesystem::path made = std::filesystem::path(::testing::TempDir()) / (name + ".png");
  ASSERT_TRUE(WritePng(bitmap, made));
  ExpectSameAsGolden(made, folder / (name + ".png"));
}

inline void ExpectScreenAreaMatches(const RECT& area, const std::string& name,
                                    const std::filesystem::path& folder =
                                        std::filesystem::path(__FILE__).parent_path() / "golden") {
  SCOPED_TRACE(name);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  const HDC screen = GetDC(0);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(0, screen);
  ExpectBitmapMatches(bitmap, name, folder);
}

}  // namespace golden_picture
