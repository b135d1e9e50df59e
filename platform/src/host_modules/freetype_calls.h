// The calls of FreeType that make a font's faces and glyphs, through the
// `freetype` module.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include "host_modules/host_module.h"

// clang-format off
#define ORVANTA_FREETYPE_CALLS(X) \
  X(FT_Init_FreeType) X(FT_Done_FreeType) X(FT_New_Face) X(FT_Done_Face) X(FT_Set_Char_Size) \
  X(FT_Get_Char_Index) X(FT_Get_Advance) X(FT_Load_Glyph) X(FT_Render_Glyph) \
  X(FT_Get_Sfnt_Table)
// clang-format on

namespace orvanta::detail {

struct FreeTypeCalls {
  static constexpr const char* kModule = "freetype";
  ORVANTA_FREETYPE_CALLS(ORVANTA_HOST_CALL_MEMBER)
};

// FreeType's calls once the font library has been made.
inline const FreeTypeCalls& FreeType() { return *HostModule<FreeTypeCalls>(); }

}  // namespace orvanta::detail
