#include "viewer/imaging/rotation.h"

#include <cstring>
#include <initializer_list>

#include "viewer/decode/page_loading.h"
#include "viewer/decode/t4_decoder.h"
#include "viewer/viewer_messages.h"

namespace {

constexpr int IDS_ROTATE_LOCK_INFO = 700;
constexpr int IDS_ROTATE_LOCK_MEMORY = 701;
constexpr int IDS_ROTATE_CREATE_DC = 703;
constexpr int IDS_ROTATE_CREATE_BITMAP = 704;
constexpr int IDS_ROTATE_NO_MEMORY = 706;

constexpr DWORD BITMAP_INFO_BYTES = 48;

// Bytes of a scan line as the DIB functions read and write it.
DWORD ScanLineBytes(LONG pixels) { return static_cast<DWORD>((pixels + 31) / 32 * 4); }

void DeleteView(HBITMAP& view) {
  if (view == 0) return;
  DeleteObject(view);
  view = 0;
}

// Deletes the first of the two views that exists and is not on display.
void MakeRoomForView(int first, int second) {
  FaxDocument& doc = g_FaxDocument;
  for (const int index : {first, second}) {
    HBITMAP& view = doc.rotatedViews[index];
    if (view != 0 && view != doc.displayedBitmap) {
      DeleteView(view);
      return;
    }
  }
}

// A quarter turn under the hourglass, then its view on display.
int ShowQuarterTurn(HWND owner, int index, int (*build)(HWND)) {
  FaxDocument& doc = g_FaxDocument;
  if (doc.rotatedViews[index] == 0) {
    MakeRoomForView(index == VIEW_QUARTER ? VIEW_THREE_QUARTER : VIEW_QUARTER, VIEW_HALF);
    const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    const int built = build(owner);
    SetCursor(previous);
    if (!built) return 0;
  }
  doc.displayedBitmap = doc.rotatedViews[index];
  return 1;
}

// The W pixels of a scan line as GetDIBits gives it equal the blank row.
bool IsBlankRow(const BYTE* row, LONG width, BYTE blank) {
  const LONG whole = width / 8;
  for (LONG i = 0; i < whole; ++i)
    if (row[i] != blank) return false;
  if (const LONG rest = width % 8; rest != 0) {
    const auto mask = static_cast<BYTE>(0xFF << (8 - rest));
    if ((row[whole] & mask) != (blank & mask)) return false;
  }
  return true;
}

// Pixel x of the row goes to pixel W - 1 - x. The bytes are taken in
// reverse order through the table; when W is not a whole number of bytes
// the reversed row starts with the padding bits, which are shifted out.
void MirrorRow(const BYTE* source, BYTE* target, LONG width, DWORD rowBytes) {
  const LONG bytes = (width + 7) / 8;
  for (LONG i = 0; i < bytes; ++i) target[i] = BitReverseTable[source[bytes - 1 - i]];
  std::memset(target + bytes, 0, rowBytes - static_cast<DWORD>(bytes));
  const int shift = static_cast<int>(bytes * 8 - width);
  if (shift == 0) return;
  for (LONG i = 0; i < bytes; ++i) {
    const BYTE next = i + 1 < bytes ? target[i + 1] : 0;
    target[i] = static_cast<BYTE>((target[i] << shift) | (next >> (8 - shift)));
  }
}

// A zero-filled global block, locked; 0 and a message when it cannot be had.
HGLOBAL AllocLocked(HWND owner, DWORD bytes, BYTE*& pointer) {
  pointer = nullptr;
  const HGLOBAL block = GlobalAlloc(GHND, bytes);
  if (block == 0) {
    ShowViewerMessage(IDS_ROTATE_NO_MEMORY, owner);
    return 0;
  }
  pointer = static_cast<BYTE*>(GlobalLock(block));
  if (pointer == nullptr) {
    ShowViewerMessage(IDS_ROTATE_LOCK_MEMORY, owner);
    GlobalFree(block);
    return 0;
  }
  return block;
}

void FreeLocked(HGLOBAL& block) {
  if (block == 0) return;
  GlobalUnlock(block);
  GlobalFree(block);
  block = 0;
}

// What a quarter turn needs of the page beyond its size.
struct TurnSource {
  LONG width;        // W of the page
  LONG height;       // H of the page
  int rowsPerLine;   // 2 for a standard-resolution TIFF page
  bool blanksLastLine;  // loading blanked the rows of the last line received
  bool setWhiteRuns;    // the photometric flag: the set bits are inverted after the walk
};

// Sets, in the bit buffer of W rows of H pixels, the pixels of the stored
// lines: a set pixel (x, y) of the page goes to buffer row W - 1 - x,
// column H - 1 - y for the quarter turn, and to row x, column y for the
// three-quarter turn.
void WalkRunStore(const int16_t* entries, uint32_t count, const TurnSource& page, bool quarter,
                  BYTE* buffer, DWORD rowBytes) {
  // The line count tells which stored line is the last one received.
  uint32_t storedLines = 0;
  for (uint32_t i = 1; i < count; ++i)
    if (entries[i] == EOL_VALUE) ++storedLines;
  const LONG lineLimit = page.rowsPerLine == 2 ? page.height / 2 : page.height;
  const LONG drawnLines =
      page.blanksLastLine ? static_cast<LONG>(storedLines) - 1 : static_cast<LONG>(storedLines);

  uint32_t at = 1;  // the first entry is line 0's EOL_VALUE
  for (LONG k = 0; k < lineLimit && at < count; ++k) {
    const bool drawn = k < drawnLines;
    LONG x = 0;
    bool black = false;
    for (; at < count && entries[at] != EOL_VALUE; ++at, black = !black) {
      const LONG run = entries[at];
      const LONG from = x < 0 ? 0 : x;
      x += run;
      if (!drawn || black == page.setWhiteRuns) continue;
      const LONG to = x < page.width ? x : page.width;
      for (int copy = 0; copy < page.rowsPerLine; ++copy) {
        const LONG y = k * page.rowsPerLine + copy;
        if (y < 0 || y >= page.height) continue;
        const LONG column = quarter ? page.height - 1 - y : y;
        const BYTE bit = static_cast<BYTE>(0x80 >> (column % 8));
        BYTE* cell = buffer + column / 8;
        for (LONG px = from; px < to; ++px) {
          const LONG row = quarter ? page.width - 1 - px : px;
          cell[static_cast<size_t>(row) * rowBytes] |= bit;
        }
      }
    }
    ++at;  // past the line's EOL_VALUE
  }
}

// The quarter and three-quarter turns, built from the stored run lengths.
int BuildTurn(HWND owner, bool quarter) {
  FaxDocument& doc = g_FaxDocument;
  HBITMAP& view = doc.rotatedViews[quarter ? VIEW_QUARTER : VIEW_THREE_QUARTER];

  auto* info = static_cast<BITMAPINFO*>(GlobalLock(doc.bitmapInfo));
  if (info == nullptr) {
    ShowViewerMessage(IDS_ROTATE_LOCK_INFO, owner);
    return 0;
  }
  TurnSource page{};
  page.width = info->bmiHeader.biWidth;
  page.height = info->bmiHeader.biHeight;
  const bool tiff = doc.fileKind == FILEKIND_TIFF;
  page.rowsPerLine = tiff && doc.highResolution == 0 ? 2 : 1;
  page.blanksLastLine = tiff;
  page.setWhiteRuns = doc.photometric != 0;

  const DWORD rowBytes = ScanLineBytes(page.height);
  BYTE* bits = nullptr;
  HGLOBAL buffer = 0;
  HGLOBAL turnedInfo = 0;
  HDC displayDC = 0;
  HDC memoryDC = 0;
  int result = 0;

  const auto release = [&] {
    if (memoryDC != 0) DeleteDC(memoryDC);
    if (displayDC != 0) ReleaseDC(owner, displayDC);
    FreeLocked(turnedInfo);
    FreeLocked(buffer);
    GlobalUnlock(doc.bitmapInfo);
    if (result == 0) DeleteView(view);
    return result;
  };

  buffer = AllocLocked(owner, rowBytes * static_cast<DWORD>(page.width), bits);
  if (buffer == 0) return release();

  RunStore& store = doc.runStore;
  const auto* entries = store.block != 0 ? static_cast<const int16_t*>(GlobalLock(store.block))
                                         : nullptr;
  if (entries == nullptr) return release();  // no runs: silently not turned
  WalkRunStore(entries, store.entryCount, page, quarter, bits, rowBytes);
  GlobalUnlock(store.block);
  // The walk set the white-run pixels of a min-is-black page: turned over,
  // its set bits are again the black-run pixels and its unreached rows the
  // page's blank rows, so the view shows the colours of the page.
  if (page.setWhiteRuns)
    for (DWORD i = 0, n = rowBytes * static_cast<DWORD>(page.width); i < n; ++i)
      bits[i] = static_cast<BYTE>(~bits[i]);

  view = CreateBitmap(static_cast<int>(page.height), static_cast<int>(page.width), 1, 1, nullptr);
  if (view == 0) {
    ShowViewerMessage(IDS_ROTATE_CREATE_BITMAP, owner);
    return release();
  }

  BYTE* turned = nullptr;
  turnedInfo = AllocLocked(owner, BITMAP_INFO_BYTES, turned);
  if (turnedInfo == 0) return release();
  std::memcpy(turned, info, BITMAP_INFO_BYTES);
  auto* turnedHeader = reinterpret_cast<BITMAPINFOHEADER*>(turned);
  turnedHeader->biWidth = page.height;
  turnedHeader->biHeight = page.width;

  displayDC = GetDC(owner);
  memoryDC = displayDC != 0 ? CreateCompatibleDC(displayDC) : 0;
  if (memoryDC == 0) {
    ShowViewerMessage(IDS_ROTATE_CREATE_DC, owner);
    return release();
  }
  // Buffer row r is scan line r, counted from the bottom.
  SetDIBits(memoryDC, view, 0, static_cast<UINT>(page.width), bits,
            reinterpret_cast<const BITMAPINFO*>(turned), DIB_RGB_COLORS);
  result = 1;
  return release();
}

}  // namespace

int SelectRotatedView(HWND owner) {
  FaxDocument& doc = g_FaxDocument;
  switch (doc.rotationState) {
    case ROTATION_QUARTER:
      return ShowQuarterTurn(owner, VIEW_QUARTER, &BuildQuarterTurn);
    case ROTATION_HALF:
      // Every selection of the half turn keeps at most one quarter turn.
      MakeRoomForView(VIEW_THREE_QUARTER, VIEW_QUARTER);
      if (doc.rotatedViews[VIEW_HALF] == 0 && !BuildHalfTurn(owner)) return 0;
      doc.displayedBitmap = doc.rotatedViews[VIEW_HALF];
      return 1;
    case ROTATION_THREE_QUARTER:
      return ShowQuarterTurn(owner, VIEW_THREE_QUARTER, &BuildThreeQuarterTurn);
    default:
      doc.displayedBitmap = doc.unrotatedBitmap;
      return 1;
  }
}

int BuildHalfTurn(HWND owner) {
  FaxDocument& doc = g_FaxDocument;
  HBITMAP& view = doc.rotatedViews[VIEW_HALF];
  const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  int result = 0;
  auto* info = static_cast<BITMAPINFO*>(GlobalLock(doc.bitmapInfo));
  if (info == nullptr) {
    ShowViewerMessage(IDS_ROTATE_LOCK_INFO, owner);
  } else {
    view = CreateBitmap(static_cast<int>(info->bmiHeader.biWidth),
                        static_cast<int>(info->bmiHeader.biHeight), 1, 1, nullptr);
    if (view == 0)
      ShowViewerMessage(IDS_ROTATE_CREATE_BITMAP, owner);
    else
      result = MirrorRows(owner, doc.unrotatedBitmap, info, view, info);
    GlobalUnlock(doc.bitmapInfo);
  }
  if (result == 0) DeleteView(view);
  SetCursor(previous);
  return result;
}

int BuildQuarterTurn(HWND owner) { return BuildTurn(owner, true); }

int BuildThreeQuarterTurn(HWND owner) { return BuildTurn(owner, false); }

int MirrorRows(HWND owner, HBITMAP source, const BITMAPINFO* sourceInfo, HBITMAP destination,
               const BITMAPINFO* destinationInfo) {
  const LONG width = sourceInfo->bmiHeader.biWidth;
  const LONG height = sourceInfo->bmiHeader.biHeight;
  const DWORD rowBytes = ScanLineBytes(width);
  const BYTE blank = g_FaxDocument.photometric != 0 ? 0xFF : 0x00;

  BYTE* row = nullptr;
  BYTE* mirrored = nullptr;
  HGLOBAL rowBlock = AllocLocked(owner, rowBytes, row);
  HGLOBAL mirroredBlock = rowBlock != 0 ? AllocLocked(owner, rowBytes, mirrored) : 0;
  HDC displayDC = 0;
  HDC memoryDC = 0;
  int result = 0;
  if (mirroredBlock != 0) {
    displayDC = GetDC(owner);
    memoryDC = displayDC != 0 ? CreateCompatibleDC(displayDC) : 0;
    if (memoryDC == 0) ShowViewerMessage(IDS_ROTATE_CREATE_DC, owner);
  }
  if (memoryDC != 0) {
    // GetDIBits writes the colour table it reads with: a copy keeps the
    // caller's description untouched.
    BYTE readInfo[BITMAP_INFO_BYTES];
    std::memcpy(readInfo, sourceInfo, sizeof readInfo);
    auto* reading = reinterpret_cast<BITMAPINFO*>(readInfo);
    for (LONG r = 0; r < height; ++r) {
      GetDIBits(memoryDC, source, static_cast<UINT>(r), 1, row, reading, DIB_RGB_COLORS);
      const BYTE* line = row;
      if (!IsBlankRow(row, width, blank)) {
        MirrorRow(row, mirrored, width, rowBytes);
        line = mirrored;
      }
      SetDIBits(memoryDC, destination, static_cast<UINT>(height - 1 - r), 1, line,
                destinationInfo, DIB_RGB_COLORS);
    }
    result = 1;
  }
  if (memoryDC != 0) DeleteDC(memoryDC);
  if (displayDC != 0) ReleaseDC(owner, displayDC);
  FreeLocked(mirroredBlock);
  FreeLocked(rowBlock);
  return result;
}
