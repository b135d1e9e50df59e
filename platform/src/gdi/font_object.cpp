#include "gdi/font_object.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "gdi/dc.h"
#include "gdi/mapping.h"
#include "gdi/stock_objects.h"
#include "handle_space.h"

namespace orvanta::detail {
namespace {

HandleTable<Font>& Fonts() {
  static HandleTable<Font> table(HandleKind::Font);
  return table;
}

LOGFONT Describe(int height, int width, int weight, BYTE charSet, BYTE pitchAndFamily,
                 const char* face) {
  LOGFONT font{};
  font.lfHeight = static_cast<int16_t>(height);
  font.lfWidth = static_cast<int16_t>(width);
  font.lfWeight = static_cast<int16_t>(weight);
  font.lfCharSet = charSet;
  font.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

// The stock fonts with the sizes Windows gives them on a 96-dpi screen.
bool StockDescription(int index, LOGFONT& font) {
  switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      font = Describe(16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
      return true;
    case SYSTEM_FIXED_FONT:
      font = Describe(15, 8, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys");
      return true;
    case OEM_FIXED_FONT:
      font = Describe(12, 8, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal");
      return true;
    case ANSI_FIXED_FONT:
      font = Describe(13, 8, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
      return true;
    case ANSI_VAR_FONT:
      font = Describe(13, 5, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
      return true;
    default: return false;
  }
}

int Magnitude(int extent) { return extent == 0 ? 1 : std::abs(extent); }

int16_t ToFontSize(int value) { return static_cast<int16_t>(std::clamp(value, -32767, 32767)); }

}  // namespace

FontScale::FontScale(const DeviceContext& dc) {
  if (dc.mapMode == MM_TEXT) return;
  logicalX_ = Magnitude(dc.windowExtent.cx);
  deviceX_ = Magnitude(dc.viewportExtent.cx);
  logicalY_ = Magnitude(dc.windowExtent.cy);
  deviceY_ = Magnitude(dc.viewportExtent.cy);
  identity_ = logicalX_ == deviceX_ && logicalY_ == deviceY_;
}

int FontScale::Scale(int value, int from, int to, bool keepNonZero) const {
  if (identity_ || value == 0) return value;
  const int scaled = MulDivRounded(std::abs(value), to, from);
  const int magnitude = scaled < 0 ? 1 << 30 : keepNonZero ? std::max(scaled, 1) : scaled;
  return value < 0 ? -magnitude : magnitude;
}

FontFace* Font::FaceFor(const FontScale& scale) {
  if (scale.Identity()) return Face();
  const int16_t height = ToFontSize(scale.DeviceHeight(description.lfHeight));
  const int16_t width = ToFontSize(scale.DeviceWidth(description.lfWidth));
  if (height == description.lfHeight && width == description.lfWidth) return Face();
  if (!scaledTried_ || height != scaledHeight_ || width != scaledWidth_) {
    LOGFONT device = description;
    device.lfHeight = height;
    device.lfWidth = width;
    scaledFace_ = FontFace::Realize(device);
    scaledTried_ = true;
    scaledHeight_ = height;
    scaledWidth_ = width;
  }
  return scaledFace_.get();
}

FontFace* Font::Face() {
  if (!realizeTried_) {
    realizeTried_ = true;
    face_ = FontFace::Realize(description);
  }
  return face_.get();
}

Font* FindFont(HFONT handle) { return Fonts().Find(handle); }

HFONT AddFont(std::unique_ptr<Font> font) {
  if (!font) return 0;
  try {
    return Fonts().Add(std::move(font));
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

bool DeleteFont(HFONT handle) {
  const Font* font = FindFont(handle);
  if (font == nullptr || font->stock || IsSelectedInAnyDC(handle)) return false;
  return Fonts().Remove(handle);
}

int LiveFonts() {
  int count = 0;
  Fonts().ForEach([&](HANDLE, const Font& font) {
    if (!font.stock) ++count;
  });
  return count;
}

HFONT MakeStockFont(int index) {
  LOGFONT description{};
  if (!StockDescription(index, description)) return 0;
  std::unique_ptr<Font> font(new (std::nothrow) Font);
  if (!font) return 0;
  font->description = description;
  font->stock = true;
  return AddFont(std::move(font));
}

HFONT SelectedFont(const DeviceContext& dc) {
  if (FindFont(dc.font) != nullptr) return dc.font;
  return StockObject(SYSTEM_FONT);
}

FontFace* SelectedFace(const DeviceContext& dc) {
  Font* font = FindFont(SelectedFont(dc));
  return font != nullptr ? font->FaceFor(FontScale(dc)) : nullptr;
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

HFONT CreateFontIndirect(const LOGFONT FAR* description) {
  if (description == nullptr) return 0;
  std::unique_ptr<Font> font(new (std::nothrow) Font);
  if (!font) return 0;
  font->description = *description;
  font->description.lfFaceName[LF_FACESIZE - 1] = '\0';
  return AddFont(std::move(font));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) {
  LOGFONT font{};
  font.lfHeight = static_cast<int16_t>(height);
  font.lfWidth = static_cast<int16_t>(width);
  font.lfEscapement = static_cast<int16_t>(escapement);
  font.lfOrientation = static_cast<int16_t>(orientation);
  font.lfWeight = static_cast<int16_t>(weight);
  font.lfItalic = italic;
  font.lfUnderline = underline;
  font.lfStrikeOut = strikeOut;
  font.lfCharSet = charSet;
  font.lfOutPrecision = outPrecision;
  font.lfClipPrecision = clipPrecision;
  font.lfQuality = quality;
  font.lfPitchAndFamily = pitchAndFamily;
  if (faceName != nullptr) std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&font);
}
