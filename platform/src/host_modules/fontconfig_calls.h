// The calls of fontconfig that find a stand-in face the font catalogue
// does not know the file of, through the `fontconfig` module.
#pragma once

#include <fontconfig/fontconfig.h>

#include "host_modules/host_module.h"

// clang-format off
#define ORVANTA_FONTCONFIG_CALLS(X) \
  X(FcInitLoadConfigAndFonts) X(FcConfigDestroy) X(FcPatternCreate) X(FcPatternDestroy) \
  X(FcPatternAddString) X(FcPatternAddInteger) X(FcPatternAddBool) X(FcConfigSubstitute) \
  X(FcDefaultSubstitute) X(FcFontMatch) X(FcPatternGetString) X(FcPatternGetInteger)
// clang-format on

namespace orvanta::detail {

struct FontconfigCalls {
  static constexpr const char* kModule = "fontconfig";
  ORVANTA_FONTCONFIG_CALLS(ORVANTA_HOST_CALL_MEMBER)
};

}  // namespace orvanta::detail
