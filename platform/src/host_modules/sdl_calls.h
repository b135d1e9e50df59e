// The calls of SDL2 that the SDL presenter and the host clipboard make,
// through the `sdl` module (SDL2 and the window system it loads).
#pragma once

#include <SDL.h>

#include "host_modules/host_module.h"

// clang-format off
#define ORVANTA_SDL_CALLS(X) \
  X(SDL_SetHint) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_GetCurrentVideoDriver) \
  X(SDL_Delay) X(SDL_free) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_ShowWindow) \
  X(SDL_HideWindow) X(SDL_SetWindowTitle) X(SDL_SetWindowGrab) X(SDL_CaptureMouse) \
  X(SDL_GetWindowSurface) X(SDL_UpdateWindowSurface) X(SDL_UpdateWindowSurfaceRects) \
  X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_FreeSurface) X(SDL_MapRGB) X(SDL_FillRect) \
  X(SDL_UpperBlit) X(SDL_UpperBlitScaled) X(SDL_CreateCursor) X(SDL_CreateSystemCursor) \
  X(SDL_FreeCursor) X(SDL_SetCursor) X(SDL_ShowCursor) X(SDL_PollEvent) X(SDL_PeepEvents) \
  X(SDL_WaitEventTimeout) X(SDL_GetModState) X(SDL_StartTextInput) X(SDL_OpenAudioDevice) \
  X(SDL_PauseAudioDevice) X(SDL_QueueAudio) X(SDL_CloseAudioDevice) X(SDL_SetClipboardText) \
  X(SDL_HasClipboardText) X(SDL_GetClipboardText)
// clang-format on

namespace orvanta::detail {

struct SdlCalls {
  static constexpr const char* kModule = "sdl";
  ORVANTA_SDL_CALLS(ORVANTA_HOST_CALL_MEMBER)
};

// SDL2's calls once the presenter has opened the module.
inline const SdlCalls& Sdl() { return *HostModule<SdlCalls>(); }

}  // namespace orvanta::detail
