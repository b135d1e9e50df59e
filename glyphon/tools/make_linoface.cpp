// Writes LINOFACE.FNT: 25 unused bytes, then the 50-byte LOGFONT of the
// header font (Courier New, fixed pitch), little-endian.
#include <cstdio>
#include <cstring>

#include "win16/gdi.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_linoface OUT\n");
    return 2;
  }
  LOGFONT font{};
  font.lfHeight = 14;
  font.lfWidth = 12;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = ANSI_CHARSET;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  std::strcpy(font.lfFaceName, "Courier New");
  unsigned char bytes[25 + sizeof font] = {};
  std::memcpy(bytes + 25, &font, sizeof font);  // the host is little-endian
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  const bool ok = std::fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
  return std::fclose(out) == 0 && ok ? 0 : 1;
}
