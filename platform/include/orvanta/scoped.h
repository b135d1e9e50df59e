// Scope guards over the Windows calls that come in pairs: a DOS file that
// is closed, a memory block that is unlocked or freed, an object selected
// into a DC for a drawing, a DC released or deleted, a GDI object deleted.
// Each owns one handle, cannot be copied, can be moved, and gives the handle
// up with Release() when it must outlive the scope.
#pragma once

#include <utility>

#include "win16/win16.h"

namespace orvanta {

// A handle closed by `Close` when the guard goes out of scope; `kNone` is
// the value that means "nothing held".
template <typename Handle, Handle kNone, auto Close>
class ScopedHandle {
 public:
  ScopedHandle() = default;
  explicit ScopedHandle(Handle handle) : handle_(handle) {}
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Release()) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~ScopedHandle() { Reset(); }

  Handle Get() const { return handle_; }
  bool IsValid() const { return handle_ != kNone; }
  explicit operator bool() const { return IsValid(); }
  // Gives the handle up: the guard no longer closes it.
  Handle Release() { return std::exchange(handle_, kNone); }
  // Closes what is held, then holds `handle`.
  void Reset(Handle handle = kNone) {
    const Handle old = std::exchange(handle_, handle);
    if (old != kNone) Close(old);
  }

 private:
  Handle handle_ = kNone;
};

namespace scoped_detail {
inline void CloseFile(HFILE file) { _lclose(file); }
inline void FreeGlobal(HGLOBAL block) { GlobalFree(block); }
inline void FreeLocal(HLOCAL block) { LocalFree(block); }
inline void DeleteGdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void DeleteDeviceContext(HDC dc) { DeleteDC(dc); }
}  // namespace scoped_detail

// A DOS file handle (_lopen, _lcreat, OpenFile), closed at the end of the
// scope. Close() reports _lclose's result when the caller must know it.
class DosFile : public ScopedHandle<HFILE, HFILE_ERROR, scoped_detail::CloseFile> {
 public:
  using ScopedHandle::ScopedHandle;
  bool IsOpen() const { return IsValid(); }
  // 0, or HFILE_ERROR when closing failed or nothing was open.
  HFILE Close() {
    const HFILE file = Release();
    return file == HFILE_ERROR ? HFILE_ERROR : _lclose(file);
  }
};

// A global or local memory block freed at the end of the scope.
using GlobalBlock = ScopedHandle<HGLOBAL, HGLOBAL(0), scoped_detail::FreeGlobal>;
using LocalBlock = ScopedHandle<HLOCAL, HLOCAL(0), scoped_detail::FreeLocal>;

// A GDI object (pen, brush, font, bitmap, region) deleted at the end of the
// scope. Deselect it first: an object still selected into a DC is not
// deleted, as Windows refused.
template <typename Object>
using GdiObject = ScopedHandle<Object, Object(0), scoped_detail::DeleteGdiObject>;

// A DC made by CreateDC or CreateCompatibleDC, deleted at the end of the
// scope.
using OwnedDc = ScopedHandle<HDC, HDC(0), scoped_detail::DeleteDeviceContext>;

// A global block locked for the scope: the pointer is null when the lock
// failed (a bad or discarded block).
template <typename T = BYTE>
class GlobalLockGuard {
 public:
  explicit GlobalLockGuard(HGLOBAL block)
      : block_(block), data_(static_cast<T*>(block != 0 ? GlobalLock(block) : nullptr)) {}
  GlobalLockGuard(const GlobalLockGuard&) = delete;
  GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
  ~GlobalLockGuard() { Unlock(); }

  T* Get() const { return data_; }
  T* operator->() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }
  void Unlock() {
    if (data_ != nullptr) GlobalUnlock(block_);
    data_ = nullptr;
  }

 private:
  HGLOBAL block_;
  T* data_;
};

template <typename T = BYTE>
class LocalLockGuard {
 public:
  explicit LocalLockGuard(HLOCAL block)
      : block_(block), data_(static_cast<T*>(block != 0 ? LocalLock(block) : nullptr)) {}
  LocalLockGuard(const LocalLockGuard&) = delete;
  LocalLockGuard& operator=(const LocalLockGuard&) = delete;
  ~LocalLockGuard() { Unlock(); }

  T* Get() const { return data_; }
  T* operator->() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }
  void Unlock() {
    if (data_ != nullptr) LocalUnlock(block_);
    data_ = nullptr;
  }

 private:
  HLOCAL block_;
  T* data_;
};

// An object selected into a DC for the scope; the one it replaced is
// selected back at the end.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(dc != 0 && object != 0 ? SelectObject(dc, object) : HGDIOBJ(0)) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() { Restore(); }

  // The object that was selected before (0 when the selection failed).
  HGDIOBJ Previous() const { return previous_; }
  explicit operator bool() const { return previous_ != 0; }
  void Restore() {
    if (previous_ != 0) SelectObject(dc_, previous_);
    previous_ = 0;
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A window's DC from GetDC (or GetWindowDC with Whole), released at the
// end of the scope.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  static WindowDc Whole(HWND window) { return WindowDc(window, GetWindowDC(window)); }
  // A DC of the window got another way that is also given back with
  // ReleaseDC.
  static WindowDc Adopt(HWND window, HDC dc) { return WindowDc(window, dc); }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  WindowDc(WindowDc&& other) noexcept
      : window_(other.window_), dc_(std::exchange(other.dc_, HDC(0))) {}
  ~WindowDc() {
    if (dc_ != 0) ReleaseDC(window_, dc_);
  }

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != 0; }

 private:
  WindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}
  HWND window_;
  HDC dc_;
};

// BeginPaint at construction, EndPaint at the end of the scope.
class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  ~PaintDc() { EndPaint(window_, &paint_); }

  HDC Get() const { return dc_; }
  const PAINTSTRUCT& Info() const { return paint_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

}  // namespace orvanta
