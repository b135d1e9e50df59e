// Logical fonts: the objects behind HFONT. A font keeps the LOGFONT it was
// made from and is realized (given a host face and metrics) on first use.
#pragma once

#include <memory>

#include "gdi/font_face.h"
#include "win16/gdi.h"

namespace orvanta::detail {

struct DeviceContext;

// Font sizes are logical units: heights go to device pixels by the size of
// the DC's y scale, widths by that of its x scale. MM_TEXT keeps them.
class FontScale {
 public:
  explicit FontScale(const DeviceContext& dc);
  bool Identity() const { return identity_; }
  // A font size: never 0 (the default size) unless it was.
  int DeviceHeight(int logical) const { return Scale(logical, logicalY_, deviceY_, true); }
  int DeviceWidth(int logical) const { return Scale(logical, logicalX_, deviceX_, true); }
  int LogicalHeight(int device) const { return Scale(device, deviceY_, logicalY_, false); }
  int LogicalWidth(int device) const { return Scale(device, deviceX_, logicalX_, false); }

 private:
  int Scale(int value, int from, int to, bool keepNonZero) const;
  bool identity_ = true;
  int logicalX_ = 1, deviceX_ = 1, logicalY_ = 1, deviceY_ = 1;  // magnitudes
};

struct Font {
  LOGFONT description{};
  bool stock = false;

  // The realized face at the LOGFONT's own sizes; nullptr when no host
  // face can stand in.
  FontFace* Face();
  // The face realized at the device sizes of a scale.
  FontFace* FaceFor(const FontScale& scale);

 private:
  std::unique_ptr<FontFace> face_;
  bool realizeTried_ = false;
  // The face of the last other device size asked for.
  std::unique_ptr<FontFace> scaledFace_;
  bool scaledTried_ = false;
  int16_t scaledHeight_ = 0;
  int16_t scaledWidth_ = 0;
};

Font* FindFont(HFONT handle);
// Registers a font; 0 when the handle space is full.
HFONT AddFont(std::unique_ptr<Font> font);
// Deletes a font that is neither stock nor selected into a DC.
bool DeleteFont(HFONT handle);
int LiveFonts();  // without the stock fonts

// A new stock font of a GetStockObject index, 0 for other indices.
HFONT MakeStockFont(int index);

// The font a DC draws with: its selected one, the System font when none is.
HFONT SelectedFont(const DeviceContext& dc);
// The face of that font realized at the DC's device sizes; nullptr when
// none can be had.
FontFace* SelectedFace(const DeviceContext& dc);

}  // namespace orvanta::detail
