// The X11 presenter: the desktop in one resizable host window of the X
// server, drawn through Xlib and its shared-memory images (a plain image
// put where the server is remote), the host's mouse and keyboard as input,
// the program's cursor, the server's bell and the X clipboard. No toolkit
// and, unless the user configured one (XMODIFIERS), no input method.
#include <X11/Xatom.h>
#include <X11/cursorfont.h>
#include <locale.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/changed_areas.h"
#include "display/host_clipboard.h"
#include "display/host_window.h"
#include "display/presenter.h"
#include "display/x11_selection.h"
#include "gdi/drawing_surface.h"
#include "host_modules/x11_calls.h"
#include "orvanta/display.h"
#include "orvanta/input.h"
#include "user/cursors.h"
#include "user/descriptor_watch.h"
#include "user/desktop_size.h"
#include "user/icons.h"

namespace orvanta::detail::display {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWheelLines = 3;  // scroll lines a wheel notch gives
constexpr auto kPollInterval = std::chrono::milliseconds(15);
constexpr auto kPresentInterval = std::chrono::milliseconds(40);

// Xlib's own error handler ends the process; errors are expected here (a
// shared image on a remote server, a requestor gone before its answer).
int& LastXError() {
  static int code = Success;
  return code;
}
int NoteXError(Display*, XErrorEvent* error) {
  LastXError() = error->error_code;
  return 0;
}

// How a colour is put into a pixel of the server's TrueColor visual.
struct PixelFormat {
  int shift[3] = {};  // red, green, blue
  int bits[3] = {};
  int bytesPerPixel = 4;
  bool lsbFirst = true;  // the image's byte order
  // 32-bit pixels of 8-bit channels in this machine's order: the fast path.
  bool plain = false;

  static std::optional<PixelFormat> Of(const Visual& visual) {
    if (visual.c_class != TrueColor) return std::nullopt;
    PixelFormat f;
    const unsigned long masks[3] = {visual.red_mask, visual.green_mask, visual.blue_mask};
    for (int c = 0; c < 3; ++c) {
      if (masks[c] == 0) return std::nullopt;
      f.shift[c] = std::countr_zero(masks[c]);
      f.bits[c] = std::popcount(masks[c]);
    }
    return f;
  }
  uint32_t Pixel(uint8_t red, uint8_t green, uint8_t blue) const {
    const uint8_t channel[3] = {red, green, blue};
    uint32_t value = 0;
    for (int c = 0; c < 3; ++c) {
      const uint32_t v =
          bits[c] >= 8 ? uint32_t{channel[c]} << (bits[c] - 8) : channel[c] >> (8 - bits[c]);
      value |= v << shift[c];
    }
    return value;
  }
};

// An image of the server's format that holds what the window shows of the
// desktop: in shared memory where the server can read it, else sent whole.
class FrameImage {
 public:
  static std::unique_ptr<FrameImage> Make(Display* display, int width, int height, bool tryShm);
  ~FrameImage();
  FrameImage(const FrameImage&) = delete;
  FrameImage& operator=(const FrameImage&) = delete;

  XImage& Image() { return *image_; }
  bool Shared() const { return shared_; }
  uint8_t* Row(int y) {
    return reinterpret_cast<uint8_t*>(image_->data) +
           static_cast<size_t>(y) * image_->bytes_per_line;
  }
  void Put(Window window, GC gc, int x, int y, int width, int height, int toX, int toY);

 private:
  FrameImage(Display* display, XImage* image, bool shared)
      : display_(display), image_(image), shared_(shared) {}

  Display* display_;
  XImage* image_;
  bool shared_;
  XShmSegmentInfo shm_{};
};

std::unique_ptr<FrameImage> FrameImage::Make(Display* display, int width, int height, bool tryShm) {
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  const auto depth = static_cast<unsigned>(DefaultDepth(display, screen));
  const auto w = static_cast<unsigned>(width);
  const auto h = static_cast<unsigned>(height);
  if (tryShm) {
    // The image keeps the address of its segment's record: the frame's own.
    std::unique_ptr<FrameImage> frame(new FrameImage(display, nullptr, true));
    XShmSegmentInfo& shm = frame->shm_;
    XImage* image = X11().XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &shm, w, h);
    if (image != nullptr) {
      const size_t bytes = static_cast<size_t>(image->bytes_per_line) * image->height;
      shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
      void* at = shm.shmid >= 0 ? shmat(shm.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
      if (at != reinterpret_cast<void*>(-1)) {
        shm.shmaddr = image->data = static_cast<char*>(at);
        shm.readOnly = True;
        LastXError() = Success;
        const bool attached = X11().XShmAttach(display, &shm) != 0;
        X11().XSync(display, False);
        // Gone once both sides have let go of it.
        shmctl(shm.shmid, IPC_RMID, nullptr);
        if (attached && LastXError() == Success) {
          frame->image_ = image;
          return frame;
        }
        shmdt(at);
      } else if (shm.shmid >= 0) {
        shmctl(shm.shmid, IPC_RMID, nullptr);
      }
      image->data = nullptr;
      XDestroyImage(image);
    }
    frame->shared_ = false;
  }
  XImage* image = X11().XCreateImage(display, visual, depth, ZPixmap, 0, nullptr, w, h, 32, 0);
  if (image == nullptr) return nullptr;
  image->data =
      static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line), image->height));
  if (image->data == nullptr) {
    XDestroyImage(image);
    return nullptr;
  }
  return std::unique_ptr<FrameImage>(new FrameImage(display, image, false));
}

FrameImage::~FrameImage() {
  if (image_ == nullptr) return;
  if (shared_) {
    X11().XShmDetach(display_, &shm_);
    X11().XSync(display_, False);
    image_->data = nullptr;
    shmdt(shm_.shmaddr);
  }
  XDestroyImage(image_);  // frees a plain image's pixels
}

void FrameImage::Put(Window window, GC gc, int x, int y, int width, int height, int toX, int toY) {
  const auto w = static_cast<unsigned>(width);
  const auto h = static_cast<unsigned>(height);
  if (shared_)
    X11().XShmPutImage(display_, window, gc, image_, x, y, toX, toY, w, h, False);
  else
    X11().XPutImage(display_, window, gc, image_, x, y, toX, toY, w, h);
}

unsigned CursorShapeOf(WORD systemId) {
  switch (systemId) {
    case 32513: return XC_xterm;
    case 32514: return XC_watch;
    case 32515: return XC_tcross;
    case 32640: return XC_fleur;
    case 32642: return XC_top_left_corner;
    case 32643: return XC_top_right_corner;
    case 32644: return XC_sb_h_double_arrow;
    case 32645: return XC_sb_v_double_arrow;
    default: return XC_left_ptr;
  }
}

// The name the window manager groups the window by: the program's file.
std::string ProgramName() {
  std::array<char, 4096> path{};
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  std::string name = n > 0 ? std::string(path.data(), static_cast<size_t>(n)) : "orvanta";
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// An input method, only where the user named one: opening the locale's
// own (the compose table) costs every start more than the rest of the
// window system.
struct InputMethod {
  XIM method = nullptr;
  XIC context = nullptr;
};

InputMethod OpenConfiguredInputMethod(Display* display, Window window) {
  InputMethod im;
  const char* modifiers = std::getenv("XMODIFIERS");
  if (modifiers == nullptr || std::strstr(modifiers, "@im=") == nullptr ||
      std::strstr(modifiers, "@im=none") != nullptr)
    return im;
  // The method speaks the locale's encoding; the programs' own C locale is
  // put back at once.
  const char* current = setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  if (setlocale(LC_CTYPE, "") != nullptr && X11().XSetLocaleModifiers("") != nullptr) {
    im.method = X11().XOpenIM(display, nullptr, nullptr, nullptr);
    if (im.method != nullptr) {
      im.context = X11().XCreateIC(im.method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                   XNClientWindow, window, XNFocusWindow, window, nullptr);
      if (im.context == nullptr) {
        X11().XCloseIM(im.method);
        im.method = nullptr;
      }
    }
  }
  setlocale(LC_CTYPE, previous.c_str());
  return im;
}

// The atoms the presenter and its selection use, asked for at once.
enum AtomName {
  kProtocols,
  kDeleteWindow,
  kNetWmName,
  kUtf8String,
  kNetWmPid,
  kClipboard,
  kTargets,
  kText,
  kIncremental,
  kSelectionProperty,
  kAtomCount
};
constexpr const char* kAtomNames[kAtomCount] = {
    "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_PID",
    "CLIPBOARD",    "TARGETS",          "TEXT",         "INCR",        "ORVANTA_SELECTION"};

// The connection and the host window, not yet shown, with an image of
// its size whose pages are in place.
struct PreparedWindow {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  PixelFormat format;
  bool shm = false;
  std::array<Atom, kAtomCount> atoms{};
  int width = 0;
  int height = 0;
  std::unique_ptr<FrameImage> frame;

  PreparedWindow() = default;
  PreparedWindow(const PreparedWindow&) = delete;
  PreparedWindow& operator=(const PreparedWindow&) = delete;
  ~PreparedWindow() {
    if (display == nullptr) return;
    frame.reset();
    if (gc != nullptr) X11().XFreeGC(display, gc);
    if (window != 0) X11().XDestroyWindow(display, window);
    X11().XCloseDisplay(display);
  }
};

// Opens the display and makes the window of `width` x `height` host
// pixels; nullptr when there is no X server or its visual cannot be shown.
std::unique_ptr<PreparedWindow> PrepareWindow(int width, int height) {
  // Xlib is loaded only now, for a window.
  if (HostModule<X11Calls>() == nullptr) return nullptr;
  auto prepared = std::make_unique<PreparedWindow>();
  prepared->display = X11().XOpenDisplay(nullptr);
  Display* display = prepared->display;
  if (display == nullptr) return nullptr;
  X11().XSetErrorHandler(NoteXError);
  const int screen = DefaultScreen(display);
  const std::optional<PixelFormat> format = PixelFormat::Of(*DefaultVisual(display, screen));
  // Images of 16, 24 or 32 bits a pixel, as the server keeps its depth.
  int count = 0;
  int bitsPerPixel = 0;
  if (XPixmapFormatValues* formats = X11().XListPixmapFormats(display, &count)) {
    for (int i = 0; i < count; ++i)
      if (formats[i].depth == DefaultDepth(display, screen))
        bitsPerPixel = formats[i].bits_per_pixel;
    X11().XFree(formats);
  }
  if (!format || (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
    std::fputs("the X server's visual is not TrueColor: trying SDL2\n", stderr);
    return nullptr;
  }
  prepared->format = *format;
  prepared->width = width;
  prepared->height = height;
  X11().XInternAtoms(display, const_cast<char**>(kAtomNames), kAtomCount, False,
                     prepared->atoms.data());
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, screen);
  attributes.bit_gravity = ForgetGravity;
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                          ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          FocusChangeMask | PropertyChangeMask;
  const Window window =
      X11().XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixel | CWBitGravity | CWEventMask, &attributes);
  prepared->window = window;
  prepared->gc = X11().XCreateGC(display, window, 0, nullptr);
  Atom deleteWindow = prepared->atoms[kDeleteWindow];
  X11().XSetWMProtocols(display, window, &deleteWindow, 1);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  X11().XSetWMHints(display, window, &hints);
  std::string name = ProgramName();
  XClassHint classHint{name.data(), name.data()};
  X11().XSetClassHint(display, window, &classHint);
  const long pid = getpid();
  X11().XChangeProperty(display, window, prepared->atoms[kNetWmPid], XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  // Held keys repeat as presses alone, as Windows repeats them.
  Bool detectable = False;
  X11().XkbSetDetectableAutoRepeat(display, True, &detectable);
  prepared->shm = X11().XShmQueryExtension(display) != 0;
  // The first frame's image, its pages in place: a first fault on each
  // page of shared memory costs more than the picture's conversion.
  prepared->frame = FrameImage::Make(display, width, height, prepared->shm);
  if (prepared->frame) {
    prepared->shm = prepared->frame->Shared();
    XImage& image = prepared->frame->Image();
    std::memset(image.data, 0, static_cast<size_t>(image.bytes_per_line) * image.height);
  }
  X11().XFlush(display);
  return prepared;
}

// A window made while the program starts (PrepareX11Window), until the
// presenter takes it.
std::future<std::unique_ptr<PreparedWindow>>& PreparedSlot() {
  static std::future<std::unique_ptr<PreparedWindow>> prepared;
  return prepared;
}

class X11Presenter final : public Presenter {
 public:
  static std::unique_ptr<Presenter> Open();
  ~X11Presenter() override;

  orvanta::display::PresenterKind Kind() const override {
    return orvanta::display::PresenterKind::X11;
  }
  bool WaitForInput(Deadline deadline) override;
  void PollInput() override;
  void Beep(UINT style) override;
  void ClipboardOpened() override { clipboard_.TakeNewHostText(); }
  void ClipboardChanged() override { clipboard_.Offer(); }

 private:
  X11Presenter(std::unique_ptr<PreparedWindow> prepared, int zoom)
      : prepared_(std::move(prepared)),
        display_(prepared_->display),
        window_(prepared_->window),
        format_(prepared_->format),
        selection_(display_, window_,
                   X11Selection::Atoms{prepared_->atoms[kClipboard], prepared_->atoms[kUtf8String],
                                       prepared_->atoms[kTargets], prepared_->atoms[kText],
                                       prepared_->atoms[kIncremental],
                                       prepared_->atoms[kSelectionProperty]}),
        clipboard_(false, selection_),
        gc_(prepared_->gc),
        shm_(prepared_->shm),
        zoom_(zoom),
        windowWidth_(prepared_->width),
        windowHeight_(prepared_->height),
        frame_(std::move(prepared_->frame)) {}

  void Present(bool force);
  void SyncWindowState();
  void SyncCursor();
  std::vector<ChangedArea> Convert(const Bitmap& desktop);
  void TakeEvents();
  void Handle(XEvent& event);
  void Key(XKeyEvent& key);
  void SetTitle(const std::string& utf8);
  void Grab(bool captured, bool clipped);
  Cursor MakeCursor(HCURSOR cursor);

  std::unique_ptr<PreparedWindow> prepared_;  // the connection and the window, closed last
  Display* display_;
  Window window_;
  PixelFormat format_;
  X11Selection selection_;
  HostClipboard clipboard_;
  orvanta::display::X11Keys keys_;
  InputMethod inputMethod_;
  GC gc_;
  bool shm_;
  int zoom_;
  int windowWidth_;
  int windowHeight_;
  bool shown_ = false;
  bool dirty_ = true;      // the host window needs drawing whatever the desktop did
  bool unsynced_ = false;  // puts the server may still be reading the image for
  std::unique_ptr<FrameImage> frame_;
  bool freshFrame_ = true;  // the image holds no frame yet
  Placement target_;
  std::vector<int> sourceColumns_;  // the desktop column of each image column
  int frameDesktopWidth_ = 0;
  int frameDesktopHeight_ = 0;
  std::string title_;
  bool captured_ = false;
  bool clipped_ = false;
  HCURSOR cursor_ = 0;
  bool cursorSet_ = false;
  std::map<HCURSOR, Cursor> cursors_;
  Cursor hidden_ = None;
  Clock::time_point lastPoll_{};
  Clock::time_point lastPresent_{};
};

std::unique_ptr<Presenter> X11Presenter::Open() {
  const Bitmap* desktop = DesktopSurface();
  if (desktop == nullptr) return nullptr;
  const int zoom = ZoomSetting();
  std::unique_ptr<PreparedWindow> prepared;
  if (PreparedSlot().valid()) prepared = PreparedSlot().get();
  if (!prepared) prepared = PrepareWindow(desktop->Width() * zoom, desktop->Height() * zoom);
  if (!prepared) return nullptr;
  std::unique_ptr<X11Presenter> presenter(new X11Presenter(std::move(prepared), zoom));
  presenter->inputMethod_ = OpenConfiguredInputMethod(presenter->display_, presenter->window_);
  // What a program put on the clipboard before it first waited.
  if (CountClipboardFormats() > 0) presenter->clipboard_.Offer();
  return presenter;
}

X11Presenter::~X11Presenter() {
  frame_.reset();
  for (const auto& [handle, cursor] : cursors_) X11().XFreeCursor(display_, cursor);
  if (hidden_ != None) X11().XFreeCursor(display_, hidden_);
  if (inputMethod_.context != nullptr) X11().XDestroyIC(inputMethod_.context);
  if (inputMethod_.method != nullptr) X11().XCloseIM(inputMethod_.method);
}

void X11Presenter::SetTitle(const std::string& utf8) {
  X11().XChangeProperty(display_, window_, prepared_->atoms[kNetWmName],
                        prepared_->atoms[kUtf8String], 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()),
                        static_cast<int>(utf8.size()));
  // The old name is Latin-1: what it lacks shows as '?'.
  std::string latin1;
  for (const char c : orvanta::display::Windows1252FromUtf8(utf8)) {
    const auto code = static_cast<unsigned char>(c);
    latin1 += code >= 0x80 && code < 0xA0 ? '?' : c;
  }
  X11().XChangeProperty(display_, window_, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1.data()),
                        static_cast<int>(latin1.size()));
}

// A capture keeps the mouse's events coming outside the window; a clipped
// cursor stays inside it.
void X11Presenter::Grab(bool captured, bool clipped) {
  if (captured == captured_ && clipped == clipped_) return;
  captured_ = captured;
  clipped_ = clipped;
  X11().XUngrabPointer(display_, CurrentTime);
  if (captured || clipped)
    X11().XGrabPointer(display_, window_, True,
                       ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                       GrabModeAsync, clipped ? window_ : None, None, CurrentTime);
}

void X11Presenter::SyncWindowState() {
  const SessionView view = ViewOfSession();
  if (view.visible != shown_) {
    shown_ = view.visible;
    if (shown_) {
      X11().XMapWindow(display_, window_);
      dirty_ = true;
    } else {
      X11().XUnmapWindow(display_, window_);
    }
  }
  if (view.title && *view.title != title_) {
    title_ = *view.title;
    SetTitle(title_);
  }
  if (shown_) Grab(view.captured, view.clipped);
}

Cursor X11Presenter::MakeCursor(HCURSOR cursor) {
  if (const CursorResource* resource = CursorResourceOf(cursor)) {
    if (const std::optional<IconMasks> masks = DecodeIconArt(resource->rows)) {
      // X bitmaps hold the leftmost pixel in the lowest bit. Where the AND
      // mask keeps the screen the cursor is clear; the inverted pixels (AND
      // and XOR set) X cannot show, and are black.
      std::array<char, kIconRowBytes * kIconSide> black{};
      std::array<char, kIconRowBytes * kIconSide> shape{};
      for (size_t i = 0; i < black.size(); ++i) {
        const auto reversed = [](uint8_t b) {
          b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
          b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
          return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
        };
        const uint8_t andBits = masks->andMask[i];
        const uint8_t xorBits = masks->xorMask[i];
        const auto dark = static_cast<uint8_t>(~(andBits ^ xorBits));
        black[i] = static_cast<char>(reversed(dark));
        shape[i] = static_cast<char>(reversed(static_cast<uint8_t>(~andBits | dark)));
      }
      const Pixmap source =
          X11().XCreateBitmapFromData(display_, window_, black.data(), kIconSide, kIconSide);
      const Pixmap mask =
          X11().XCreateBitmapFromData(display_, window_, shape.data(), kIconSide, kIconSide);
      XColor foreground{};
      XColor background{};
      background.red = background.green = background.blue = 0xFFFF;
      const Cursor made = X11().XCreatePixmapCursor(
          display_, source, mask, &foreground, &background,
          static_cast<unsigned>(resource->hotspotX), static_cast<unsigned>(resource->hotspotY));
      X11().XFreePixmap(display_, source);
      X11().XFreePixmap(display_, mask);
      return made;
    }
  }
  return X11().XCreateFontCursor(display_, CursorShapeOf(SystemCursorOf(cursor)));
}

void X11Presenter::SyncCursor() {
  const HCURSOR cursor = GetCursor();
  if (cursorSet_ && cursor == cursor_) return;
  cursorSet_ = true;
  cursor_ = cursor;
  if (cursor == 0) {
    if (hidden_ == None) {
      const char none[kIconRowBytes * kIconSide] = {};
      const Pixmap blank =
          X11().XCreateBitmapFromData(display_, window_, none, kIconSide, kIconSide);
      XColor black{};
      hidden_ = X11().XCreatePixmapCursor(display_, blank, blank, &black, &black, 0, 0);
      X11().XFreePixmap(display_, blank);
    }
    X11().XDefineCursor(display_, window_, hidden_);
    return;
  }
  auto made = cursors_.find(cursor);
  if (made == cursors_.end()) made = cursors_.emplace(cursor, MakeCursor(cursor)).first;
  X11().XDefineCursor(display_, window_, made->second);
}

// Brings the image up to the desktop, scaled into it; the areas of the
// image that changed.
std::vector<ChangedArea> X11Presenter::Convert(const Bitmap& desktop) {
  XImage& image = frame_->Image();
  const int width = image.width;
  const bool oneToOne = target_.OneToOne(desktop.Width(), desktop.Height());
  // A new image holds nothing to compare with.
  const bool fresh = freshFrame_;
  freshFrame_ = false;
  ChangedAreas areas;
  for (int y = 0; y < image.height; ++y) {
    const int sourceY =
        oneToOne ? y : static_cast<int>(static_cast<int64_t>(y) * desktop.Height() / image.height);
    const uint8_t* source = desktop.Row(sourceY);  // blue, green, red
    uint8_t* row = frame_->Row(y);
    int first = width;
    int last = -1;
    if (format_.plain) {
      auto* out = reinterpret_cast<uint32_t*>(row);
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = source + 3 * (oneToOne ? x : sourceColumns_[x]);
        const uint32_t value = uint32_t{p[2]} << format_.shift[0] |
                               uint32_t{p[1]} << format_.shift[1] |
                               uint32_t{p[0]} << format_.shift[2];
        if (!fresh && out[x] == value) continue;
        out[x] = value;
        first = std::min(first, x);
        last = x;
      }
    } else {
      const int bytes = format_.bytesPerPixel;
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = source + 3 * (oneToOne ? x : sourceColumns_[x]);
        const uint32_t value = format_.Pixel(p[2], p[1], p[0]);
        std::array<uint8_t, 4> packed{};
        for (int b = 0; b < bytes; ++b) {
          const int shift = format_.lsbFirst ? 8 * b : 8 * (bytes - 1 - b);
          packed[static_cast<size_t>(b)] = static_cast<uint8_t>(value >> shift);
        }
        uint8_t* at = row + static_cast<size_t>(x) * static_cast<size_t>(bytes);
        if (!fresh && std::memcmp(at, packed.data(), static_cast<size_t>(bytes)) == 0) continue;
        std::memcpy(at, packed.data(), static_cast<size_t>(bytes));
        first = std::min(first, x);
        last = x;
      }
    }
    if (last >= 0) areas.AddRow(y, first, last + 1);
  }
  return areas.Take();
}

// Draws the desktop when it changed (or the host window needs it), scaled
// to the window with its proportions kept; only the areas that changed
// since the last frame are sent.
void X11Presenter::Present(bool force) {
  SyncWindowState();
  lastPresent_ = Clock::now();
  if (!shown_) return;
  const Bitmap* desktop = DesktopSurface();
  const Placement target =
      PlaceDesktop(windowWidth_, windowHeight_, desktop->Width(), desktop->Height());
  const bool sameImage =
      frame_ && frame_->Image().width == target.width && frame_->Image().height == target.height;
  if (!sameImage || !(target == target_) || frameDesktopWidth_ != desktop->Width() ||
      frameDesktopHeight_ != desktop->Height()) {
    if (!sameImage) {
      frame_.reset();
      unsynced_ = false;
      frame_ = FrameImage::Make(display_, target.width, target.height, shm_);
      if (!frame_) return;
      shm_ = frame_->Shared();
      freshFrame_ = true;
    }
    XImage& image = frame_->Image();
    format_.bytesPerPixel = image.bits_per_pixel / 8;
    format_.lsbFirst = image.byte_order == LSBFirst;
    format_.plain = image.bits_per_pixel == 32 &&
                    format_.lsbFirst == (std::endian::native == std::endian::little) &&
                    format_.bits[0] == 8 && format_.bits[1] == 8 && format_.bits[2] == 8;
    target_ = target;
    frameDesktopWidth_ = desktop->Width();
    frameDesktopHeight_ = desktop->Height();
    sourceColumns_.resize(static_cast<size_t>(target.width));
    for (int x = 0; x < target.width; ++x)
      sourceColumns_[static_cast<size_t>(x)] =
          static_cast<int>(static_cast<int64_t>(x) * desktop->Width() / target.width);
    dirty_ = true;
  }
  // The server may still be reading the image for the last frame.
  if (unsynced_ && frame_->Shared()) X11().XSync(display_, False);
  unsynced_ = false;
  const std::vector<ChangedArea> areas = Convert(*desktop);
  const bool changed = !areas.empty();
  if (dirty_ || force) {
    frame_->Put(window_, gc_, 0, 0, target_.width, target_.height, target_.x, target_.y);
  } else if (changed) {
    for (const ChangedArea& a : areas)
      frame_->Put(window_, gc_, a.x, a.y, a.width, a.height, target_.x + a.x, target_.y + a.y);
  }
  if (dirty_ || force || changed) {
    X11().XFlush(display_);
    unsynced_ = true;
  }
  dirty_ = false;
  // After the picture: a first cursor may load the cursor theme.
  SyncCursor();
}

void X11Presenter::Key(XKeyEvent& key) {
  const bool down = key.type == KeyPress;
  const unsigned group = (key.state >> 13) & 3;
  const KeySym base = X11().XkbKeycodeToKeysym(display_, static_cast<KeyCode>(key.keycode),
                                               static_cast<int>(group), 0);
  KeySym keysym = NoSymbol;
  char text[64];
  if (down && inputMethod_.context != nullptr) {
    Status status = 0;
    const int length = X11().Xutf8LookupString(inputMethod_.context, &key, text, sizeof text - 1,
                                               &keysym, &status);
    const std::string committed = status == XLookupChars || status == XLookupBoth
                                      ? std::string(text, static_cast<size_t>(std::max(0, length)))
                                      : std::string();
    if (status != XLookupKeySym && status != XLookupBoth) keysym = NoSymbol;
    keys_.Key(true, key.keycode, keysym, base, key.state, &committed);
    return;
  }
  X11().XLookupString(&key, text, sizeof text, &keysym, nullptr);
  keys_.Key(down, key.keycode, keysym, base, key.state);
}

void X11Presenter::Handle(XEvent& event) {
  if (inputMethod_.context != nullptr && X11().XFilterEvent(&event, None)) return;
  if (selection_.Handle(event)) return;
  switch (event.type) {
    case MotionNotify: {
      const POINT p = DesktopPointOf(target_, event.xmotion.x, event.xmotion.y);
      input::MouseMove(p.x, p.y);
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      const bool down = event.type == ButtonPress;
      const unsigned number = event.xbutton.button;
      if (number >= 4 && number <= 7) {
        if (!down) break;
        const bool vertical = number <= 5;
        const int lines = (number == 4 || number == 6 ? -1 : 1) * kWheelLines;
        const bool shift = (event.xbutton.state & ShiftMask) != 0;
        ScrollUnderCursor(lines, !vertical || shift);
        break;
      }
      input::Button button;
      switch (number) {
        case Button1: button = input::Button::Left; break;
        case Button2: button = input::Button::Middle; break;
        case Button3: button = input::Button::Right; break;
        default: return;
      }
      const POINT p = DesktopPointOf(target_, event.xbutton.x, event.xbutton.y);
      POINT now;
      GetCursorPos(&now);
      if (now.x != p.x || now.y != p.y) input::MouseMove(p.x, p.y);
      input::MouseButton(button, down);
      break;
    }
    case KeyPress:
    case KeyRelease: Key(event.xkey); break;
    case FocusIn:
      if (inputMethod_.context != nullptr) X11().XSetICFocus(inputMethod_.context);
      break;
    case FocusOut:
      keys_.ReleaseAll();
      if (inputMethod_.context != nullptr) X11().XUnsetICFocus(inputMethod_.context);
      break;
    case ClientMessage:
      if (event.xclient.message_type == prepared_->atoms[kProtocols] &&
          event.xclient.format == 32 &&
          static_cast<Atom>(event.xclient.data.l[0]) == prepared_->atoms[kDeleteWindow])
        RequestClose();
      break;
    case ConfigureNotify:
      if (event.xconfigure.window != window_) break;
      if (event.xconfigure.width != windowWidth_ || event.xconfigure.height != windowHeight_) {
        windowWidth_ = event.xconfigure.width;
        windowHeight_ = event.xconfigure.height;
        // The desktop takes the window's size; below the smallest desktop
        // it is shown smaller instead.
        ResizeDesktop(windowWidth_ / zoom_, windowHeight_ / zoom_);
        dirty_ = true;
      }
      break;
    case Expose:
    case MapNotify: dirty_ = true; break;
    case DestroyNotify:
      if (event.xdestroywindow.window == window_) {
        // Another client took the window away: nothing of the program can
        // be seen or reached any more.
        std::fputs("the host window was destroyed: ending\n", stderr);
        std::exit(1);
      }
      break;
    default: break;
  }
}

// The events waiting, up to a mouse button: a button comes on its own, as
// a new arrival, since a loop that tracks the mouse waits for new input
// after each message it takes (a release queued with the last move would
// wait unseen).
void X11Presenter::TakeEvents() {
  XEvent event;
  X11().XNextEvent(display_, &event);
  const auto isButton = [](const XEvent& e) {
    return (e.type == ButtonPress || e.type == ButtonRelease) && e.xbutton.button <= 3;
  };
  Handle(event);
  if (isButton(event)) return;
  while (X11().XEventsQueued(display_, QueuedAfterReading) > 0) {
    X11().XPeekEvent(display_, &event);
    if (isButton(event)) return;
    X11().XNextEvent(display_, &event);
    Handle(event);
  }
}

bool X11Presenter::WaitForInput(Deadline deadline) {
  Present(false);
  // Nothing visible, nothing timed: no one can give this program input.
  if (!shown_ && !deadline) return false;
  for (;;) {
    if (X11().XPending(display_) > 0) {
      TakeEvents();
      return true;
    }
    int timeout = -1;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) return true;
      timeout = static_cast<int>(std::min<int64_t>(left, 1000 * 60 * 60));
    }
    if (!WaitForDescriptorsAnd(ConnectionNumber(display_), timeout)) {
      if (deadline) return true;
      continue;
    }
    if (HasWatchedDescriptors() && DescriptorsReady()) return true;
    if (dirty_) Present(false);
  }
}

void X11Presenter::PollInput() {
  const auto now = Clock::now();
  if (now - lastPoll_ < kPollInterval) return;
  lastPoll_ = now;
  if (now - lastPresent_ >= kPresentInterval) Present(false);
  if (X11().XPending(display_) > 0) TakeEvents();
}

// The server's bell: a sound or a flash, as the user set the desktop up.
void X11Presenter::Beep(UINT) {
  X11().XBell(display_, 0);
  X11().XFlush(display_);
}

}  // namespace

std::unique_ptr<Presenter> MakeX11Presenter() { return X11Presenter::Open(); }

void PrepareX11Window(int desktopWidth, int desktopHeight) {
  if (PreparedSlot().valid()) return;
  const int zoom = ZoomSetting();
  PreparedSlot() =
      std::async(std::launch::async, PrepareWindow, desktopWidth * zoom, desktopHeight * zoom);
}

void ForgetPreparedX11Window() {
  if (PreparedSlot().valid()) PreparedSlot().get();
}

}  // namespace orvanta::detail::display
