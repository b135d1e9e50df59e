// Logical fonts: the objects behind HFONT. A font keeps the LOGFONT it was
// made from and is realized (given a host face and metrics) on first use.
#pragma once

#include <memory>

#include "gdi/font_face.h"
#include "win16/gdi.h"

namespace win16::detail {

struct DeviceContext;

struct Font {
  LOGFONT description{};
  bool stock = false;

  // The realized face; nullptr when no host face can stand in.
  FontFace* Face();

 private:
  std::unique_ptr<FontFace> face_;
  bool realizeTried_ = false;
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
// The realized face of that font; nullptr when none can be had.
FontFace* SelectedFace(const DeviceContext& dc);

}  // namespace win16::detail
