// Writes the desktop's icons of the viewer from its own ZELTA icon: PNGs of
// 16, 32 and 48 pixels and a scalable SVG, in the hicolor theme's layout
// under OUT (OUT/hicolor/32x32/apps/NAME.png ...).
//
// The icon's pixels are black, white or transparent; the 32-pixel PNG is
// the icon itself, the others mix the icon's pixels in proportion to their
// overlap with each of theirs.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "viewer/resources/pictures.h"

namespace {

constexpr int kIconSide = 32;
constexpr int kSizes[] = {16, 32, 48};
constexpr char kIconName[] = "orvanta-zelta-view";

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // colour premultiplied by alpha, 0..1
};

using Picture = std::vector<Rgba>;  // row by row, top first

const char* const* ZeltaRows() {
  const ViewerPictures& pictures = GetViewerPictures();
  for (int i = 0; i < pictures.iconCount; ++i) {
    const IconResource& icon = pictures.icons[i];
    if (icon.name != nullptr && std::strcmp(icon.name, "ZELTA") == 0) return icon.rows;
  }
  return nullptr;
}

bool ReadIcon(const char* const* rows, Picture& picture) {
  picture.assign(kIconSide * kIconSide, Rgba{});
  for (int y = 0; y < kIconSide; ++y) {
    if (rows[y] == nullptr || std::strlen(rows[y]) != kIconSide) return false;
    for (int x = 0; x < kIconSide; ++x) {
      Rgba& p = picture[y * kIconSide + x];
      switch (rows[y][x]) {
        case 'X': p = {0, 0, 0, 1}; break;
        case 'O': p = {1, 1, 1, 1}; break;
        case '.': break;
        default: return false;
      }
    }
  }
  return true;
}

// How much of the source span [i, i + 1) output pixel `o` of `side` covers.
double Overlap(int o, int side, int i) {
  const double scale = static_cast<double>(kIconSide) / side;
  const double low = std::max<double>(o * scale, i);
  const double high = std::min<double>((o + 1) * scale, i + 1);
  return high > low ? high - low : 0;
}

// Colours are averaged over the opaque part of what an output pixel covers,
// and the pixel is as opaque as the most opaque of them: the outline stays
// solid on any background instead of fading into it.
Picture Scaled(const Picture& icon, int side) {
  Picture out(side * side);
  for (int oy = 0; oy < side; ++oy)
    for (int ox = 0; ox < side; ++ox) {
      Rgba sum;
      double opaque = 0;
      for (int y = 0; y < kIconSide; ++y) {
        const double wy = Overlap(oy, side, y);
        if (wy == 0) continue;
        for (int x = 0; x < kIconSide; ++x) {
          const double w = wy * Overlap(ox, side, x);
          const Rgba& p = icon[y * kIconSide + x];
          if (w == 0 || p.a == 0) continue;
          sum.r += w * p.r;
          sum.g += w * p.g;
          sum.b += w * p.b;
          sum.a += w * p.a;
          opaque = std::max(opaque, p.a);
        }
      }
      Rgba& o = out[oy * side + ox];
      if (sum.a > 0)
        o = {sum.r / sum.a * opaque, sum.g / sum.a * opaque, sum.b / sum.a * opaque, opaque};
    }
  return out;
}

png_byte Channel(double premultiplied, double alpha) {
  const double value = alpha > 0 ? premultiplied / alpha : 0;
  return static_cast<png_byte>(std::min(255.0, value * 255 + 0.5));
}

// libpng reports failure by longjmp: nothing here needs a destructor.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, const png_byte* bytes, int side) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < side; ++y) png_write_row(png, bytes + y * side * 4);
  png_write_end(png, nullptr);
  return true;
}

bool WritePng(const Picture& picture, int side, const std::string& path) {
  std::vector<png_byte> bytes;
  for (const Rgba& p : picture) {
    bytes.push_back(Channel(p.r, p.a));
    bytes.push_back(Channel(p.g, p.a));
    bytes.push_back(Channel(p.b, p.a));
    bytes.push_back(static_cast<png_byte>(std::min(255.0, p.a * 255 + 0.5)));
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool ok = info != nullptr && WriteRows(png, info, file, bytes.data(), side);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

// One path per colour, a rectangle per horizontal run of its pixels.
bool WriteSvg(const char* const* rows, const std::string& path) {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
      "viewBox=\"0 0 32 32\" shape-rendering=\"crispEdges\">\n";
  for (const auto& [symbol, colour] : {std::pair{'O', "#ffffff"}, std::pair{'X', "#000000"}}) {
    svg += std::string("  <path fill=\"") + colour + "\" d=\"";
    for (int y = 0; y < kIconSide; ++y)
      for (int x = 0; x < kIconSide;) {
        if (rows[y][x] != symbol) {
          ++x;
          continue;
        }
        int end = x;
        while (end < kIconSide && rows[y][end] == symbol) ++end;
        char run[48];
        std::snprintf(run, sizeof run, "M%d %dh%dv1h-%dz", x, y, end - x, end - x);
        svg += run;
        x = end;
      }
    svg += "\"/>\n";
  }
  svg += "</svg>\n";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUT\n");
    return 2;
  }
  const char* const* rows = ZeltaRows();
  Picture icon;
  if (rows == nullptr || !ReadIcon(rows, icon)) {
    std::fprintf(stderr, "make_icons: the viewer has no 32 x 32 ZELTA icon\n");
    return 1;
  }
  const std::filesystem::path theme = std::filesystem::path(argv[1]) / "hicolor";
  std::error_code error;
  for (int side : kSizes) {
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    const std::filesystem::path folder = theme / size / "apps";
    std::filesystem::create_directories(folder, error);
    const Picture picture = side == kIconSide ? icon : Scaled(icon, side);
    if (!WritePng(picture, side, (folder / (std::string(kIconName) + ".png")).string())) {
      std::fprintf(stderr, "make_icons: cannot write the %s icon\n", size.c_str());
      return 1;
    }
  }
  const std::filesystem::path scalable = theme / "scalable" / "apps";
  std::filesystem::create_directories(scalable, error);
  if (!WriteSvg(rows, (scalable / (std::string(kIconName) + ".svg")).string())) {
    std::fprintf(stderr, "make_icons: cannot write the scalable icon\n");
    return 1;
  }
  return 0;
}
