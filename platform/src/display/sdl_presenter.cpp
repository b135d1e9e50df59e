// The SDL2 presenter: the desktop in one resizable host window, the host's
// mouse and keyboard as input, the program's cursor, beeps and the host's
// clipboard.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/changed_areas.h"
#include "display/host_clipboard.h"
#include "display/host_window.h"
#include "display/presenter.h"
#include "gdi/drawing_surface.h"
#include "host_modules/sdl_calls.h"
#include "orvanta/input.h"
#include "user/cursors.h"
#include "user/descriptor_watch.h"
#include "user/desktop_size.h"
#include "user/icons.h"
#include "user/window_tree.h"

namespace orvanta::detail::display {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWheelLines = 3;  // scroll lines a wheel notch gives
constexpr auto kPollInterval = std::chrono::milliseconds(15);
constexpr auto kPresentInterval = std::chrono::milliseconds(40);
constexpr int kIdleSliceMs = 250;
// SDL cannot wait for other descriptors: while some are watched, it waits
// in short slices and they are looked at in between.
constexpr int kWatchSliceMs = 20;

bool IsMouseButton(const SDL_Event& event) {
  return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

// `first` and the events waiting after it, up to a mouse button: a button
// comes on its own, as a new arrival, since a loop that tracks the mouse
// waits for new input after each message it takes (a release queued with
// the last move would wait unseen).
template <typename HandleEvent>
void TakeWaitingEvents(const SDL_Event& first, HandleEvent&& handle) {
  handle(first);
  if (IsMouseButton(first)) return;
  SDL_Event next;
  while (Sdl().SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
         !IsMouseButton(next) && Sdl().SDL_PollEvent(&next) != 0)
    handle(next);
}

// Without a session bus, SDL's input method support would start one
// (dbus-launch --autolaunch): a process start on every run, and a bus
// daemon left behind. There is no input method to reach then, so the
// autolaunch is turned off for this process.
void NoBusAutolaunch() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat bus {};
  if (runtime != nullptr && *runtime != '\0' &&
      stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode))
    return;
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

struct SdlWindowDeleter {
  void operator()(SDL_Window* w) const { Sdl().SDL_DestroyWindow(w); }
};
struct SdlCursorDeleter {
  void operator()(SDL_Cursor* c) const { Sdl().SDL_FreeCursor(c); }
};
struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* s) const { Sdl().SDL_FreeSurface(s); }
};
using CursorPtr = std::unique_ptr<SDL_Cursor, SdlCursorDeleter>;

SDL_SystemCursor SdlCursorOf(WORD systemId) {
  switch (systemId) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32640: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// A program's cursor from its masks: where the AND mask keeps the screen
// the pixel is clear (or inverts when the XOR mask is set too).
CursorPtr ProgramCursor(const CursorResource& resource) {
  const std::optional<IconMasks> masks = DecodeIconArt(resource.rows);
  if (!masks) return nullptr;
  std::array<Uint8, kIconRowBytes * kIconSide> data{};
  std::array<Uint8, kIconRowBytes * kIconSide> mask{};
  for (size_t i = 0; i < data.size(); ++i) {
    const Uint8 andBits = masks->andMask[i];
    const Uint8 xorBits = masks->xorMask[i];
    data[i] = static_cast<Uint8>(~(andBits ^ xorBits));
    mask[i] = static_cast<Uint8>(~andBits);
  }
  return CursorPtr(Sdl().SDL_CreateCursor(data.data(), mask.data(), kIconSide, kIconSide,
                                          resource.hotspotX, resource.hotspotY));
}

// The areas where the desktop differs from the frame last shown (same size
// and layout): each run of changed rows, across the columns from the first
// to the last changed pixel of any of them.
std::vector<SDL_Rect> ChangedAreasOf(const Bitmap& desktop, const std::vector<uint8_t>& last) {
  constexpr size_t kPixelBytes = 3;
  const size_t rowBytes = static_cast<size_t>(desktop.Width()) * kPixelBytes;
  const size_t stride = static_cast<size_t>(desktop.Stride());
  ChangedAreas changed;
  for (int y = 0; y < desktop.Height(); ++y) {
    const uint8_t* now = desktop.Row(y);
    const uint8_t* was = last.data() + static_cast<size_t>(y) * stride;
    if (std::memcmp(now, was, rowBytes) == 0) continue;
    size_t first = 0;
    while (now[first] == was[first]) ++first;
    size_t end = rowBytes;
    while (now[end - 1] == was[end - 1]) --end;
    changed.AddRow(y, static_cast<int>(first / kPixelBytes),
                   static_cast<int>((end - 1) / kPixelBytes) + 1);
  }
  std::vector<SDL_Rect> areas;
  for (const ChangedArea& a : changed.Take())
    areas.push_back(SDL_Rect{a.x, a.y, a.width, a.height});
  return areas;
}

// The clipboard's text through SDL, for where no clipboard tool is installed.
class SdlHostText final : public HostText {
 public:
  bool Set(const std::string& utf8) override {
    return Sdl().SDL_SetClipboardText(utf8.c_str()) == 0;
  }
  std::optional<std::string> Get() override {
    if (Sdl().SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* host = Sdl().SDL_GetClipboardText();
    if (host == nullptr) return std::nullopt;
    std::string text(host);
    Sdl().SDL_free(host);
    return text;
  }
};

class SdlPresenter final : public Presenter {
 public:
  static std::unique_ptr<Presenter> Open();
  ~SdlPresenter() override;

  orvanta::display::PresenterKind Kind() const override {
    return orvanta::display::PresenterKind::Sdl;
  }
  bool WaitForInput(Deadline deadline) override;
  void PollInput() override;
  void Beep(UINT style) override;
  void ClipboardOpened() override { clipboard_.TakeNewHostText(); }
  void ClipboardChanged() override { clipboard_.Offer(); }

 private:
  SdlPresenter(SDL_Window* window, bool wayland, int zoom)
      : window_(window), clipboard_(wayland, hostText_), zoom_(zoom) {}

  void Present(bool force);
  void SyncWindowState();
  void SyncCursor();
  void Handle(const SDL_Event& event);
  bool PlayTone(UINT style);

  std::unique_ptr<SDL_Window, SdlWindowDeleter> window_;
  SdlHostText hostText_;
  HostClipboard clipboard_;
  int zoom_;
  bool shown_ = false;
  bool dirty_ = true;  // the host window needs drawing whatever the desktop did
  Placement target_;
  std::vector<uint8_t> lastFrame_;  // the desktop as last shown
  int lastWidth_ = 0;
  std::string title_;
  HCURSOR cursor_ = 0;
  bool cursorShown_ = true;
  std::map<HCURSOR, CursorPtr> cursors_;
  bool captured_ = false;
  bool grabbed_ = false;
  Clock::time_point lastPoll_{};
  Clock::time_point lastPresent_{};
  bool audioTried_ = false;
  SDL_AudioDeviceID audio_ = 0;
};

std::unique_ptr<Presenter> SdlPresenter::Open() {
  // SDL2 and the window system are loaded only now, for a window.
  if (HostModule<SdlCalls>() == nullptr) return nullptr;
  Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  Sdl().SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  Sdl().SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  Sdl().SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The desktop is drawn in memory: the window is a plain surface, not a
  // renderer, so SDL loads no OpenGL (Mesa and LLVM: some 130 ms and 90 MB
  // of a start in a window).
  Sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  NoBusAutolaunch();
  if (Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // Without a display server SDL falls back on a window drawn nowhere,
  // which would leave the program waiting for a user who cannot see it.
  if (const char* driver = Sdl().SDL_GetCurrentVideoDriver();
      std::getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  const int zoom = ZoomSetting();
  const Bitmap* desktop = DesktopSurface();
  if (desktop == nullptr) {
    Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Window* window = Sdl().SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                              desktop->Width() * zoom, desktop->Height() * zoom,
                                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  const char* driver = Sdl().SDL_GetCurrentVideoDriver();
  const bool wayland = driver != nullptr && std::strcmp(driver, "wayland") == 0;
  std::unique_ptr<SdlPresenter> presenter(new SdlPresenter(window, wayland, zoom));
  Sdl().SDL_StartTextInput();
  // What a program put on the clipboard before it first waited.
  if (CountClipboardFormats() > 0) presenter->clipboard_.Offer();
  return presenter;
}

// SDL itself is left to the end of the process: quitting it unloads the
// host's display libraries while what they allocated is still held.
SdlPresenter::~SdlPresenter() {
  cursors_.clear();
  if (audio_ != 0) Sdl().SDL_CloseAudioDevice(audio_);
  window_.reset();
}

void SdlPresenter::SyncWindowState() {
  const SessionView view = ViewOfSession();
  if (view.visible != shown_) {
    shown_ = view.visible;
    if (shown_) {
      Sdl().SDL_ShowWindow(window_.get());
      dirty_ = true;
    } else {
      Sdl().SDL_HideWindow(window_.get());
    }
  }
  if (view.title && *view.title != title_) {
    title_ = *view.title;
    Sdl().SDL_SetWindowTitle(window_.get(), title_.c_str());
  }
  if (view.captured != captured_) {
    captured_ = view.captured;
    Sdl().SDL_CaptureMouse(captured_ ? SDL_TRUE : SDL_FALSE);
  }
  if (view.clipped != grabbed_) {
    grabbed_ = view.clipped;
    Sdl().SDL_SetWindowGrab(window_.get(), grabbed_ ? SDL_TRUE : SDL_FALSE);
  }
  SyncCursor();
}

void SdlPresenter::SyncCursor() {
  const HCURSOR cursor = GetCursor();
  if (cursor == 0) {
    if (cursorShown_) Sdl().SDL_ShowCursor(SDL_DISABLE);
    cursorShown_ = false;
    return;
  }
  if (!cursorShown_) Sdl().SDL_ShowCursor(SDL_ENABLE);
  cursorShown_ = true;
  if (cursor == cursor_) return;
  CursorPtr& made = cursors_[cursor];
  if (!made) {
    if (const CursorResource* resource = CursorResourceOf(cursor)) made = ProgramCursor(*resource);
    if (!made) made = CursorPtr(Sdl().SDL_CreateSystemCursor(SdlCursorOf(SystemCursorOf(cursor))));
  }
  if (made) Sdl().SDL_SetCursor(made.get());
  cursor_ = cursor;
}

// Draws the desktop when it changed (or the host window needs it), scaled
// to the window with its proportions kept. Shown one to one, only the
// areas that changed since the last frame are drawn and sent to the host.
void SdlPresenter::Present(bool force) {
  SyncWindowState();
  lastPresent_ = Clock::now();
  if (!shown_) return;
  Bitmap* desktop = DesktopSurface();
  const size_t bytes = desktop->SizeBytes();
  const bool sameShape = lastFrame_.size() == bytes && lastWidth_ == desktop->Width();
  std::vector<SDL_Rect> areas;
  if (sameShape && !dirty_ && !force) {
    areas = ChangedAreasOf(*desktop, lastFrame_);
    if (areas.empty()) return;
  }
  SDL_Surface* screen = Sdl().SDL_GetWindowSurface(window_.get());
  if (screen == nullptr) return;
  std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> source(Sdl().SDL_CreateRGBSurfaceWithFormatFrom(
      desktop->Pixels(), desktop->Width(), desktop->Height(), 24, desktop->Stride(),
      SDL_PIXELFORMAT_BGR24));
  if (!source) return;
  const Placement target = PlaceDesktop(screen->w, screen->h, desktop->Width(), desktop->Height());
  const bool oneToOne = target.OneToOne(desktop->Width(), desktop->Height());
  const bool moved = !(target == target_);
  target_ = target;
  if (areas.empty() || moved || !oneToOne) {
    if (dirty_ || moved)
      Sdl().SDL_FillRect(screen, nullptr, Sdl().SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_Rect to{target_.x, target_.y, target_.width, target_.height};
    if (oneToOne)
      Sdl().SDL_UpperBlit(source.get(), nullptr, screen, &to);
    else
      Sdl().SDL_UpperBlitScaled(source.get(), nullptr, screen, &to);
    Sdl().SDL_UpdateWindowSurface(window_.get());
    lastFrame_.assign(desktop->Pixels(), desktop->Pixels() + bytes);
  } else {
    std::vector<SDL_Rect> shownAreas;
    for (SDL_Rect& area : areas) {
      SDL_Rect to{target_.x + area.x, target_.y + area.y, area.w, area.h};
      shownAreas.push_back(to);
      Sdl().SDL_UpperBlit(source.get(), &area, screen, &to);
      const size_t first = static_cast<size_t>(area.y) * static_cast<size_t>(desktop->Stride());
      const size_t length = static_cast<size_t>(area.h) * static_cast<size_t>(desktop->Stride());
      std::memcpy(lastFrame_.data() + first, desktop->Pixels() + first, length);
    }
    Sdl().SDL_UpdateWindowSurfaceRects(window_.get(), shownAreas.data(),
                                       static_cast<int>(shownAreas.size()));
  }
  lastWidth_ = desktop->Width();
  dirty_ = false;
}

void SdlPresenter::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      const POINT p = DesktopPointOf(target_, event.motion.x, event.motion.y);
      input::MouseMove(p.x, p.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      input::Button button;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT: button = input::Button::Left; break;
        case SDL_BUTTON_RIGHT: button = input::Button::Right; break;
        case SDL_BUTTON_MIDDLE: button = input::Button::Middle; break;
        default: return;
      }
      const POINT p = DesktopPointOf(target_, event.button.x, event.button.y);
      POINT now;
      GetCursorPos(&now);
      if (now.x != p.x || now.y != p.y) input::MouseMove(p.x, p.y);
      input::MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL: {
      const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      const bool shift = (Sdl().SDL_GetModState() & KMOD_SHIFT) != 0;
      if (event.wheel.y != 0) ScrollUnderCursor(-event.wheel.y * flip * kWheelLines, shift);
      if (event.wheel.x != 0) ScrollUnderCursor(event.wheel.x * flip * kWheelLines, true);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: orvanta::display::DeliverKeyboardEvent(event); break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: RequestClose(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The desktop takes the window's size; below the smallest
          // desktop it is shown smaller instead.
          ResizeDesktop(event.window.data1 / zoom_, event.window.data2 / zoom_);
          dirty_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: dirty_ = true; break;
        default: break;
      }
      break;
    default: break;
  }
}

bool SdlPresenter::WaitForInput(Deadline deadline) {
  Present(false);
  // Nothing visible, nothing timed: no one can give this program input.
  if (!shown_ && !deadline) return false;
  for (;;) {
    const bool watching = HasWatchedDescriptors();
    const int slice = watching ? kWatchSliceMs : kIdleSliceMs;
    int timeout = slice;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      timeout = static_cast<int>(std::clamp<int64_t>(left, 0, slice));
    }
    SDL_Event event;
    if (Sdl().SDL_WaitEventTimeout(&event, timeout) != 0) {
      TakeWaitingEvents(event, [this](const SDL_Event& e) { Handle(e); });
      return true;
    }
    if (deadline && Clock::now() >= *deadline) return true;
    if (watching && DescriptorsReady()) return true;
    if (dirty_) Present(false);
  }
}

void SdlPresenter::PollInput() {
  const auto now = Clock::now();
  if (now - lastPoll_ < kPollInterval) return;
  lastPoll_ = now;
  if (now - lastPresent_ >= kPresentInterval) Present(false);
  SDL_Event event;
  if (Sdl().SDL_PollEvent(&event) != 0)
    TakeWaitingEvents(event, [this](const SDL_Event& e) { Handle(e); });
}

// A short tone, pitched by the kind of message; false without sound.
bool SdlPresenter::PlayTone(UINT style) {
  if (!audioTried_) {
    audioTried_ = true;
    if (Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{};
      want.freq = 22050;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      audio_ = Sdl().SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
      if (audio_ != 0) Sdl().SDL_PauseAudioDevice(audio_, 0);
    }
  }
  if (audio_ == 0) return false;
  const double pitch = (style & MB_ICONHAND) == MB_ICONHAND ? 440.0 : 880.0;
  constexpr int kRate = 22050;
  std::vector<Sint16> samples(kRate / 8);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double phase = std::fmod(static_cast<double>(i) * pitch / kRate, 1.0);
    samples[i] = static_cast<Sint16>(phase < 0.5 ? 6000 : -6000);
  }
  return Sdl().SDL_QueueAudio(audio_, samples.data(),
                              static_cast<Uint32>(samples.size() * sizeof(Sint16))) == 0;
}

void SdlPresenter::Beep(UINT style) {
  if (PlayTone(style) || !shown_) return;
  // No sound: the window flashes white for a moment.
  SDL_Surface* screen = Sdl().SDL_GetWindowSurface(window_.get());
  if (screen == nullptr) return;
  SDL_Rect all{target_.x, target_.y, target_.width, target_.height};
  Sdl().SDL_FillRect(screen, &all, Sdl().SDL_MapRGB(screen->format, 255, 255, 255));
  Sdl().SDL_UpdateWindowSurface(window_.get());
  Sdl().SDL_Delay(60);
  Present(true);
}

}  // namespace

std::unique_ptr<Presenter> MakeSdlPresenter() { return SdlPresenter::Open(); }

}  // namespace orvanta::detail::display
