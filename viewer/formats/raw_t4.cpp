#include "viewer/formats/raw_t4.h"

#include <cstring>

#include "viewer/decode/page_loading.h"
#include "viewer/decode/t4_decoder.h"
#include "viewer/formats/ask_dims_dialog.h"
#include "viewer/resources/string_table.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int IDS_RAW_LOAD_FAILED = 460;

const BITMAPINFO* RawBitmapInfo() {
  return reinterpret_cast<const BITMAPINFO*>(&g_ViewerState.RawT4Parameters.header);
}

}  // namespace

void StoreRawT4Dimensions(const RawT4Dimensions& dimensions) {
  RawT4Parameters& raw = g_ViewerState.RawT4Parameters;
  raw.fillOrder = dimensions.fillOrder;
  raw.byteOrder[0] = raw.byteOrder[1] = dimensions.reverseByte ? 'M' : 'I';
  raw.offset = dimensions.offset;
  raw.header.biWidth = dimensions.width;
  raw.header.biHeight = dimensions.height != 0 ? dimensions.height : kRawDefaultHeight;
}

HBITMAP DecodeRawT4Page(LPCSTR path, int16_t kind, HDC displayDC) {
  if (kind < kFileKindRawFirst || kind > kFileKindRawLast) return 0;
  FaxDocument& doc = g_ViewerState.FaxDocument;
  RawT4Parameters& raw = g_ViewerState.RawT4Parameters;
  PageLoadContext& load = g_ViewerState.PageLoadContext;
  const HCURSOR previousCursor = SetCursor(LoadCursor(0, IDC_WAIT));

  HBITMAP bitmap = 0;
  const HDC memoryDC = CreateCompatibleDC(displayDC);
  if (memoryDC != 0) {
    // A line wider than the decoder's line buffer would be read past its
    // end: such a page is a bitmap that cannot be made.
    const LONG width = raw.header.biWidth;
    const LONG height = raw.header.biHeight;
    if (PageFitsLineBuffer(width, height)) bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    if (bitmap != 0) {
      load = PageLoadContext{memoryDC, bitmap, RawBitmapInfo(), 0};
      // Rows that no line reaches stay white.
      for (LONG row = 0; row < height; ++row)
        SetDIBits(memoryDC, bitmap, static_cast<UINT>(row), 1, BlankRow00.data(), RawBitmapInfo(),
                  DIB_RGB_COLORS);
      const FARPROC sink =
          MakeProcInstance(reinterpret_cast<FARPROC>(&FLUSHCCITTLINE), g_ViewerState.instance);
      if (DecodeT4Stream(path, static_cast<DWORD>(raw.offset), static_cast<WORD>(height),
                         raw.fillOrder, reinterpret_cast<LINESINK>(sink)) == Outcome::Failed) {
        DeleteObject(bitmap);
        bitmap = 0;
      }
      FreeProcInstance(sink);
      load = PageLoadContext{};
    }
    DeleteDC(memoryDC);
  }
  raw.offset = 0;

  if (bitmap == 0) {
    ShowViewerMessage(IDS_RAW_LOAD_FAILED);
    SetCursor(previousCursor);
    return 0;
  }

  const HGLOBAL block = GlobalAlloc(GHND, kBitmapInfoBytes);
  void* copy = block != 0 ? GlobalLock(block) : nullptr;
  if (copy == nullptr) {
    if (block == 0) {
      ShowViewerMessage(IDS_NO_MEMORY);
    } else {
      ShowViewerMessage(IDS_LOCK_MEMORY);
      GlobalFree(block);
    }
    DeleteObject(bitmap);
    doc.displayedBitmap = 0;
    SetCursor(previousCursor);
    return 0;
  }
  std::memcpy(copy, RawBitmapInfo(), kBitmapInfoBytes);
  GlobalUnlock(block);
  if (doc.bitmapInfo != 0) GlobalFree(doc.bitmapInfo);
  doc.bitmapInfo = block;
  doc.displayedBitmap = bitmap;
  SetCursor(previousCursor);
  return bitmap;
}

HBITMAP LoadRawT4Page(LPCSTR path, int16_t kind, const RawT4Dimensions& dimensions, HDC displayDC) {
  StoreRawT4Dimensions(dimensions);
  return DecodeRawT4Page(path, kind, displayDC);
}

HBITMAP LoadRawT4File(LPCSTR path, int16_t kind) {
  if (kind < kFileKindRawFirst || kind > kFileKindRawLast) return 0;
  const HWND active = GetActiveWindow();
  const FARPROC procedure =
      MakeProcInstance(reinterpret_cast<FARPROC>(&ASKDIMSDLG), g_ViewerState.instance);
  const int answer =
      DialogBox(g_ViewerState.instance, "AskDimsDlg", active, reinterpret_cast<DLGPROC>(procedure));
  FreeProcInstance(procedure);
  if (answer != 1) return 0;
  const HDC displayDC = GetDC(active);
  const HBITMAP bitmap = DecodeRawT4Page(path, kind, displayDC);
  if (displayDC != 0) ReleaseDC(active, displayDC);
  return bitmap;
}
