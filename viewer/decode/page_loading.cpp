#include "viewer/decode/page_loading.h"

#include <cstring>
#include <vector>

#include "orvanta/scoped.h"
#include "viewer/decode/t4_decoder.h"
#include "viewer/formats/raw_t4.h"
#include "viewer/formats/tiff_reader.h"
#include "viewer/resources/string_table.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr LONG kMaxPageWidth = kBitbufBytes * 8;
constexpr LONG kMaxPageHeight = 32767;

constexpr std::array<BYTE, 512> RowOf(BYTE value) {
  std::array<BYTE, 512> row{};
  row.fill(value);
  return row;
}
static_assert(kBitbufBytes == 512, "a blank row is as long as the longest line");

// Writes one 1-bit line into a scan line (counted from the bottom) of the
// bitmap being filled; scan lines outside it are skipped.
void WriteScanLine(const PageLoadContext& load, LONG scanLine, const BYTE* bits) {
  if (load.info == nullptr || scanLine < 0 || scanLine >= load.info->bmiHeader.biHeight) return;
  SetDIBits(load.memoryDC, load.bitmap, static_cast<UINT>(scanLine), 1, bits, load.info,
            DIB_RGB_COLORS);
}

// Writes one line into two scan lines, `first` and the one above it, with
// one transfer where both lie in the bitmap.
void WriteScanLineTwice(const PageLoadContext& load, LONG first, const BYTE* bits) {
  if (load.info == nullptr) return;
  const BITMAPINFOHEADER& header = load.info->bmiHeader;
  const auto stride =
      static_cast<size_t>((int64_t{header.biWidth} * header.biBitCount + 31) / 32 * 4);
  if (first < 0 || first + 1 >= header.biHeight || header.biWidth <= 0 || stride > kBitbufBytes) {
    WriteScanLine(load, first, bits);
    WriteScanLine(load, first + 1, bits);
    return;
  }
  std::array<BYTE, 2 * kBitbufBytes> rows;
  std::memcpy(rows.data(), bits, stride);
  std::memcpy(rows.data() + stride, bits, stride);
  SetDIBits(load.memoryDC, load.bitmap, static_cast<UINT>(first), 2, rows.data(), load.info,
            DIB_RGB_COLORS);
}

// The displayed bitmap goes, and every field that names it forgets it.
void DeleteDisplayedBitmap(FaxDocument& doc) {
  const HBITMAP bitmap = doc.displayedBitmap;
  DeleteObject(bitmap);
  if (doc.unrotatedBitmap == bitmap) doc.unrotatedBitmap = 0;
  for (HBITMAP& view : doc.rotatedViews)
    if (view == bitmap) view = 0;
  doc.displayedBitmap = 0;
}

// The load keeps the block's handle in the document only while it holds.
void FreeBitmapInfo(FaxDocument& doc) {
  GlobalFree(doc.bitmapInfo);
  doc.bitmapInfo = 0;
}

// The page's bitmap, made from the header without bits, a second time after
// the rotated views not on display are freed. A line wider than the
// decoder's line buffer would be read past its end, so such a page is
// refused like a bitmap that cannot be made.
HBITMAP CreatePageBitmap(HDC memoryDC, const BITMAPINFOHEADER& header) {
  if (!PageFitsLineBuffer(header.biWidth, header.biHeight)) return 0;
  const HBITMAP bitmap = CreateDIBitmap(memoryDC, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
  if (bitmap != 0) return bitmap;
  FreeRotatedViews();
  return CreateDIBitmap(memoryDC, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
}

// The rows from the last line received (itself overwritten) to the bottom
// get the blank row.
void BlankUnreachedRows(const FaxDocument& doc, const PageLoadContext& load, LONG height) {
  const BYTE* blank = doc.photometric != 0 ? BlankRowFF.data() : BlankRow00.data();
  LONG r = load.lastLine;
  if (doc.highResolution != 0) {
    for (; r <= height; ++r) WriteScanLine(load, height - r, blank);
  } else {
    for (; 2 * r <= height; ++r) {
      WriteScanLine(load, height - 2 * r, blank);
      WriteScanLine(load, height - 2 * r + 1, blank);
    }
  }
}

// LoadTiffPage under the hourglass. Each failure gives back what the load
// obtained, in the order the load gives it up: the bitmap, the bitmap
// information block, the memory context, the sink's instance.
Outcome LoadPage(FaxDocument& doc, PageLoadContext& load, LPCSTR path, HDC displayDC, int pageIndex,
                 AcceptedCodings accepted) {
  load = PageLoadContext{};
  // One open for the page's description and its coded data.
  const orvanta::DosFile file(path != nullptr ? _lopen(path, READ) : HFILE_ERROR);
  TiffPageData page;
  if (ReadTiffPage(file.Get(), pageIndex, doc, page, accepted) == Outcome::Failed)
    return Outcome::Failed;

  orvanta::GlobalLockGuard<BITMAPINFO> info(doc.bitmapInfo);
  if (!info) {
    ShowViewerMessage(IDS_LOCK_BITMAPINFO);
    FreeBitmapInfo(doc);
    return Outcome::Failed;
  }
  const auto dropBitmapInfo = [&] {
    info.Unlock();
    FreeBitmapInfo(doc);
  };

  orvanta::OwnedDc memoryDC(CreateCompatibleDC(displayDC));
  if (!memoryDC) {
    ShowViewerMessage(IDS_CREATE_MEMORY_DC);
    dropBitmapInfo();
    return Outcome::Failed;
  }

  if (doc.displayedBitmap != 0) DeleteDisplayedBitmap(doc);
  const BITMAPINFOHEADER& header = info->bmiHeader;
  orvanta::GdiObject<HBITMAP> bitmap(CreatePageBitmap(memoryDC.Get(), header));
  if (!bitmap) {
    ShowViewerMessage(IDS_CREATE_BITMAP);
    dropBitmapInfo();
    return Outcome::Failed;
  }

  load.memoryDC = memoryDC.Get();
  load.bitmap = bitmap.Get();
  load.info = info.Get();
  const FARPROC sink =
      MakeProcInstance(reinterpret_cast<FARPROC>(&FLUSHTIFFLINE), g_ViewerState.instance);
  const LONG height = header.biHeight;
  const auto lineCount = static_cast<WORD>(doc.highResolution != 0 ? height : height / 2);
  if (DecodeT4Stream(file.Get(), page.codedData, page.coding, lineCount, page.fillOrder,
                     reinterpret_cast<LINESINK>(sink)) == Outcome::Failed) {
    load = PageLoadContext{};
    bitmap.Reset();
    dropBitmapInfo();
    memoryDC.Reset();
    FreeProcInstance(sink);
    return Outcome::Failed;
  }
  BlankUnreachedRows(doc, load, height);

  load = PageLoadContext{};
  doc.displayedBitmap = bitmap.Release();
  info.Unlock();
  FreeProcInstance(sink);
  memoryDC.Reset();
  return Outcome::Done;
}

}  // namespace

constexpr std::array<BYTE, 512> BlankRow00 = RowOf(0x00);
constexpr std::array<BYTE, 512> BlankRowFF = RowOf(0xFF);

bool PageFitsLineBuffer(LONG width, LONG height) {
  return width >= 1 && width <= kMaxPageWidth && height >= 1 && height <= kMaxPageHeight;
}

Outcome LoadFirstPage(LPCSTR path, HWND owner, HDC displayDC) {
  const int16_t kind = g_ViewerState.FaxDocument.fileKind;
  if (kind == kFileKindTiff) return LoadTiffPage(path, owner, displayDC, 1);
  // A raw file's dimensions are asked for first.
  if (kind >= kFileKindRawFirst && kind <= kFileKindRawLast)
    return LoadRawT4File(path, kind) != 0 ? Outcome::Done : Outcome::Failed;
  return Outcome::Failed;
}

Outcome LoadTiffPage(LPCSTR path, HWND, HDC displayDC, int pageIndex) {
  const HCURSOR previousCursor = SetCursor(LoadCursor(0, IDC_WAIT));
  const Outcome loaded = LoadPage(g_ViewerState.FaxDocument, g_ViewerState.PageLoadContext, path,
                                  displayDC, pageIndex, g_ViewerState.acceptedCodings);
  SetCursor(previousCursor);
  return loaded;
}

int CALLBACK FLUSHTIFFLINE(LPBYTE bits, WORD lineNumber, WORD, WORD) {
  PageLoadContext& load = g_ViewerState.PageLoadContext;
  load.lastLine = lineNumber;
  // Line 0 is the empty line before the page's first EOL.
  if (lineNumber == 0 || load.info == nullptr) return 0;
  const LONG height = load.info->bmiHeader.biHeight;
  if (g_ViewerState.FaxDocument.highResolution != 0) {
    WriteScanLine(load, height - lineNumber, bits);
  } else {
    WriteScanLineTwice(load, height - 2 * lineNumber, bits);
  }
  return 0;
}

int CALLBACK FLUSHCCITTLINE(LPBYTE bits, WORD lineNumber, WORD, WORD) {
  PageLoadContext& load = g_ViewerState.PageLoadContext;
  load.lastLine = lineNumber;
  if (load.info == nullptr) return 0;
  WriteScanLine(load, load.info->bmiHeader.biHeight - lineNumber - 1, bits);
  return 0;
}

void FreeRotatedViews() {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  for (HBITMAP& view : doc.rotatedViews) {
    if (view != 0 && view != doc.displayedBitmap) {
      DeleteObject(view);
      view = 0;
    }
  }
  const DWORD available = GlobalCompact(0);
  GlobalCompact(available);
}
