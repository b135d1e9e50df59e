// Where C++ exceptions stop in GLYPHON: its callers are the communication
// application, the window manager and EnumFonts, which know nothing of
// them. Every exported entry point runs its body through Guarded, which
// turns an exception into the entry's failure result and says so on
// stderr.
#pragma once

#include <cstdio>
#include <exception>

namespace glyphon {

template <typename Result, typename Body>
Result Guarded(const char* entry, Result failure, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "GLYPHON: %s stopped by an exception: %s\n", entry, e.what());
  } catch (...) {
    std::fprintf(stderr, "GLYPHON: %s stopped by an exception\n", entry);
  }
  return failure;
}

}  // namespace glyphon
