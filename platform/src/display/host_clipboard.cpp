#include "display/host_clipboard.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "display/host_tools.h"
#include "gdi/png_export.h"
#include "orvanta/display.h"
#include "orvanta/scoped.h"
#include "user/clipboard.h"
#include "win16/kernel.h"

namespace orvanta::detail::display {
namespace {

constexpr int kToolTimeoutMs = 3000;

// The content of a CF_TEXT block up to its terminator.
std::string TextOf(HANDLE block) {
  std::string text;
  if (block == 0) return text;
  const DWORD size = GlobalSize(block);
  const GlobalLockGuard<const char> p(block);
  if (!p) return text;
  text.assign(p.Get(), strnlen(p.Get(), size));
  return text;
}

// A new temporary file only we can read (its name in `path`); -1 when none
// can be made.
int PrivateTempFile(std::string& path) {
  const char* tmp = std::getenv("TMPDIR");
  path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvanta-clip-XXXXXX";
  return mkstemp(path.data());
}

// The session clipboard, open for a scope.
class SessionClipboard {
 public:
  SessionClipboard() : open_(OpenClipboard(0) != FALSE) {}
  ~SessionClipboard() {
    if (open_) CloseClipboard();
  }
  bool Open() const { return open_; }

 private:
  bool open_;
};

}  // namespace

HostClipboard::HostClipboard(bool wayland, HostText& text)
    : tool_(FindOnPath(wayland ? "wl-copy" : "xclip")), wayland_(wayland), text_(text) {}

void HostClipboard::Offer() {
  if (busy_) return;
  busy_ = true;
  std::string text;
  bool offered = false;
  {
    SessionClipboard clipboard;
    if (clipboard.Open()) {
      if (IsClipboardFormatAvailable(CF_BITMAP)) {
        offered = OfferBitmap();
      } else if (IsClipboardFormatAvailable(CF_TEXT)) {
        text = orvanta::display::Utf8FromWindows1252(TextOf(GetClipboardData(CF_TEXT)));
      }
    }
  }
  if (!offered && !text.empty()) OfferText(text);
  busy_ = false;
}

bool HostClipboard::OfferBitmap() {
  if (tool_.empty()) {
    if (!warnedNoTool_)
      std::fputs("a picture reaches the host's clipboard only through xclip or wl-copy\n", stderr);
    warnedNoTool_ = true;
    return false;
  }
  std::string path;
  const int fd = PrivateTempFile(path);
  if (fd < 0) return false;
  unlink(path.c_str());
  const bool written = WriteBitmapPngTo(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)), fd);
  bool ok = false;
  if (written) {
    lseek(fd, 0, SEEK_SET);
    const std::vector<std::string> arguments =
        wayland_ ? std::vector<std::string>{"--type", "image/png"}
                 : std::vector<std::string>{"-selection", "clipboard", "-t", "image/png", "-i"};
    ok = RunWithInput(tool_, arguments, fd, kToolTimeoutMs) == ToolRun::Succeeded;
  }
  close(fd);
  if (ok) lastHostText_.clear();
  return ok;
}

bool HostClipboard::OfferText(const std::string& utf8) {
  bool ok = false;
  if (!tool_.empty()) {
    std::string path;
    const int fd = PrivateTempFile(path);
    if (fd >= 0) {
      unlink(path.c_str());
      const bool written = write(fd, utf8.data(), utf8.size()) == static_cast<ssize_t>(utf8.size());
      lseek(fd, 0, SEEK_SET);
      const std::vector<std::string> arguments =
          wayland_ ? std::vector<std::string>{"--type", "text/plain;charset=utf-8"}
                   : std::vector<std::string>{"-selection", "clipboard", "-i"};
      ok = written && RunWithInput(tool_, arguments, fd, kToolTimeoutMs) == ToolRun::Succeeded;
      close(fd);
    }
  }
  if (!ok) ok = text_.Set(utf8);
  if (ok) lastHostText_ = utf8;
  return ok;
}

void HostClipboard::TakeNewHostText() {
  if (busy_) return;
  const std::optional<std::string> host = text_.Get();
  if (!host) return;
  const std::string& text = *host;
  if (text.empty() || text == lastHostText_) return;
  lastHostText_ = text;
  ReplaceClipboardWithText(orvanta::display::Windows1252FromUtf8(text));
}

}  // namespace orvanta::detail::display
