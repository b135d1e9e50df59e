#include "viewer/formats/raw_t4.h"

#include <cstring>

#include "orvanta/scoped.h"
#include "viewer/decode/page_loading.h"
#include "viewer/decode/t4_decoder.h"
#include "viewer/formats/ask_dims_dialog.h"
#include "viewer/resources/string_table.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int IDS_RAW_LOAD_FAILED = 460;

const BITMAPINFO* RawBitmapInfo(const RawT4Parameters& raw) {
  return reinterpret_cast<const BITMAPINFO*>(&raw.header);
}

// The page bitmap with the file's lines in it (rows no line reaches are
// white), or none when it cannot be made or the decode cannot start. The
// raw offset serves one load attempt.
orvanta::GdiObject<HBITMAP> DecodeIntoBitmap(RawT4Parameters& raw, PageLoadContext& load,
                                             LPCSTR path, HDC displayDC) {
  orvanta::GdiObject<HBITMAP> bitmap;
  {
    const orvanta::OwnedDc memoryDC(CreateCompatibleDC(displayDC));
    // A line wider than the decoder's line buffer would be read past its
    // end: such a page is a bitmap that cannot be made.
    const LONG width = raw.header.biWidth;
    const LONG height = raw.header.biHeight;
    if (memoryDC && PageFitsLineBuffer(width, height))
      bitmap.Reset(CreateBitmap(width, height, 1, 1, nullptr));
    if (bitmap) {
      load = PageLoadContext{memoryDC.Get(), bitmap.Get(), RawBitmapInfo(raw), 0};
      for (LONG row = 0; row < height; ++row)
        SetDIBits(memoryDC.Get(), bitmap.Get(), static_cast<UINT>(row), 1, BlankRow00.data(),
                  RawBitmapInfo(raw), DIB_RGB_COLORS);
      const FARPROC sink =
          MakeProcInstance(reinterpret_cast<FARPROC>(&FLUSHCCITTLINE), g_ViewerState.instance);
      if (DecodeT4Stream(path, static_cast<DWORD>(raw.offset), static_cast<WORD>(height),
                         raw.fillOrder, reinterpret_cast<LINESINK>(sink)) == Outcome::Failed)
        bitmap.Reset();
      FreeProcInstance(sink);
      load = PageLoadContext{};
    }
  }
  raw.offset = 0;
  return bitmap;
}

// DecodeRawT4Page under the hourglass: the decoded page and a copy of the
// raw bitmap information become the document's.
HBITMAP LoadRawPage(ViewerState& viewer, LPCSTR path, HDC displayDC) {
  FaxDocument& doc = viewer.FaxDocument;
  orvanta::GdiObject<HBITMAP> bitmap =
      DecodeIntoBitmap(viewer.RawT4Parameters, viewer.PageLoadContext, path, displayDC);
  if (!bitmap) {
    ShowViewerMessage(IDS_RAW_LOAD_FAILED);
    return 0;
  }
  // On a failure the block goes before the bitmap.
  orvanta::GlobalBlock block(GlobalAlloc(GHND, kBitmapInfoBytes));
  if (!block) {
    ShowViewerMessage(IDS_NO_MEMORY);
    doc.displayedBitmap = 0;
    return 0;
  }
  {
    const orvanta::GlobalLockGuard<BYTE> copy(block.Get());
    if (!copy) {
      ShowViewerMessage(IDS_LOCK_MEMORY);
      doc.displayedBitmap = 0;
      return 0;
    }
    std::memcpy(copy.Get(), RawBitmapInfo(viewer.RawT4Parameters), kBitmapInfoBytes);
  }
  if (doc.bitmapInfo != 0) GlobalFree(doc.bitmapInfo);
  doc.bitmapInfo = block.Release();
  doc.displayedBitmap = bitmap.Release();
  return doc.displayedBitmap;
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
  const HCURSOR previousCursor = SetCursor(LoadCursor(0, IDC_WAIT));
  const HBITMAP bitmap = LoadRawPage(g_ViewerState, path, displayDC);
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
  const orvanta::WindowDc displayDC(active);
  return DecodeRawT4Page(path, kind, displayDC.Get());
}
