// What a DC's font measures: text metrics, character widths, extents and
// the face name. The face is realized in device pixels; what it measures
// goes back to the program in logical units.
#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/font_object.h"
#include "gdi/text_out.h"
#include "win16/gdi.h"

using namespace orvanta::detail;

namespace {

FontFace* FaceOf(HDC dcHandle) {
  const DeviceContext* dc = FindDC(dcHandle);
  return dc == nullptr ? nullptr : SelectedFace(*dc);
}

FontScale ScaleOf(HDC dcHandle) { return FontScale(*FindDC(dcHandle)); }

int16_t Fit(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

}  // namespace

BOOL GetTextMetrics(HDC dc, TEXTMETRIC FAR* metrics) {
  FontFace* face = FaceOf(dc);
  if (face == nullptr || metrics == nullptr) return FALSE;
  *metrics = face->Metrics();
  const FontScale scale = ScaleOf(dc);
  if (scale.Identity()) return TRUE;
  for (int16_t* height : {&metrics->tmHeight, &metrics->tmAscent, &metrics->tmDescent,
                          &metrics->tmInternalLeading, &metrics->tmExternalLeading})
    *height = Fit(scale.LogicalHeight(*height));
  for (int16_t* width : {&metrics->tmAveCharWidth, &metrics->tmMaxCharWidth, &metrics->tmOverhang})
    *width = Fit(scale.LogicalWidth(*width));
  return TRUE;
}

BOOL GetCharWidth(HDC dc, UINT first, UINT last, LPINT widths) {
  FontFace* face = FaceOf(dc);
  if (face == nullptr || widths == nullptr || first > last || last > 0xFF) return FALSE;
  const FontScale scale = ScaleOf(dc);
  for (UINT code = first; code <= last; ++code)
    widths[code - first] = scale.LogicalWidth(face->Advance(static_cast<BYTE>(code)));
  return TRUE;
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, LPSIZE size) {
  FontFace* face = FaceOf(dc);
  if (face == nullptr || text == nullptr || size == nullptr || count < 0) return FALSE;
  const std::string_view line = TextOf(text, count);
  const FontScale scale = ScaleOf(dc);
  size->cx = scale.LogicalWidth(face->Width(line.data(), line.size()));
  size->cy = scale.LogicalHeight(face->Metrics().tmHeight);
  return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
  SIZE size{};
  if (!GetTextExtentPoint(dc, text, count, &size)) return 0;
  return MAKELONG(static_cast<WORD>(std::min(size.cx, 0xFFFF)), static_cast<WORD>(size.cy));
}

int GetTextFace(HDC dcHandle, int size, LPSTR faceName) {
  FontFace* face = FaceOf(dcHandle);
  if (face == nullptr || faceName == nullptr || size <= 0) return 0;
  const char* name = face->Family().name;
  const size_t copied = std::min(std::strlen(name), static_cast<size_t>(size - 1));
  std::memcpy(faceName, name, copied);
  faceName[copied] = '\0';
  return static_cast<int>(copied);
}
