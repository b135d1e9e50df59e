// The entry point of a host module: the module's one source says
//   ORVANTA_HOST_MODULE(SdlCalls, ORVANTA_SDL_CALLS)
// and the loader finds the table through it.
#pragma once

#include <cstddef>

#define ORVANTA_HOST_CALL_ADDRESS(function) .function = &::function,

// The table is given only to a loader that expects one of its size, so
// that a module of another build is refused rather than called wrongly.
#define ORVANTA_HOST_MODULE(Calls, LIST)                                                \
  extern "C" __attribute__((visibility("default"))) const void* OrvantaHostModuleCalls( \
      size_t tableSize) {                                                               \
    static const orvanta::detail::Calls calls{LIST(ORVANTA_HOST_CALL_ADDRESS)};         \
    return tableSize == sizeof calls ? &calls : nullptr;                                \
  }
