// C++-only hooks for the host and the tests: what the last conversion drew
// and which text it drew. Not part of the library's Windows interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#if defined(__GNUC__)
#define GLYPHON_API_CPP __attribute__((visibility("default")))
#else
#define GLYPHON_API_CPP
#endif

namespace glyphon::inspection {

struct RenderedRows {
  int rows = 0;               // rows that were coded: the font's line height
  std::vector<uint8_t> bits;  // rows * 216 bytes, bit 7 leftmost, 1 = white
};

// The header bitmap rows of the last conversion that reached rendering.
GLYPHON_API_CPP RenderedRows LastRenderedRows();
GLYPHON_API_CPP std::string LastHeaderText();

// Forgets the font description; with `enumerate` false the installed fonts
// are not offered any more, with `besideLibrary` false LINOFACE.FNT is
// looked for in the current directory only.
GLYPHON_API_CPP void ForgetFont(bool enumerate, bool besideLibrary);

// The size the result block starts with (3072 bytes unless changed); it
// grows whenever the next line might not fit.
GLYPHON_API_CPP void SetInitialLicBufferBytes(uint32_t bytes);

}  // namespace glyphon::inspection

// The same rows under a plain symbol name, for a caller that loads the
// library with dlopen and looks it up with dlsym.
extern "C" GLYPHON_API_CPP const glyphon::inspection::RenderedRows* glyphon_last_rendered_rows();
using GlyphonLastRenderedRowsProc = const glyphon::inspection::RenderedRows* (*)();
extern "C" GLYPHON_API_CPP const char* glyphon_last_header_text();
