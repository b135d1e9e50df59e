#include "viewer/imaging/rotation.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "orvanta/scoped.h"
#include "viewer/decode/page_loading.h"
#include "viewer/decode/t4_decoder.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int IDS_ROTATE_LOCK_INFO = 700;
constexpr int IDS_ROTATE_LOCK_MEMORY = 701;
constexpr int IDS_ROTATE_CREATE_DC = 703;
constexpr int IDS_ROTATE_CREATE_BITMAP = 704;
constexpr int IDS_ROTATE_NO_MEMORY = 706;

// Bytes of a scan line as the DIB functions read and write it.
DWORD ScanLineBytes(LONG pixels) { return static_cast<DWORD>((pixels + 31) / 32 * 4); }

void DeleteView(HBITMAP& view) {
  if (view == 0) return;
  DeleteObject(view);
  view = 0;
}

// Deletes the first of the two views that exists and is not on display.
void MakeRoomForView(FaxDocument& doc, int first, int second) {
  for (const int index : {first, second}) {
    HBITMAP& view = doc.rotatedViews[index];
    if (view != 0 && view != doc.displayedBitmap) {
      DeleteView(view);
      return;
    }
  }
}

// A quarter turn under the hourglass, then its view on display.
Outcome ShowQuarterTurn(FaxDocument& doc, HWND owner, int index, Outcome (*build)(HWND)) {
  if (doc.rotatedViews[index] == 0) {
    MakeRoomForView(doc, index == kQuarterView ? kThreeQuarterView : kQuarterView, kHalfView);
    const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    const Outcome built = build(owner);
    SetCursor(previous);
    if (built == Outcome::Failed) return Outcome::Failed;
  }
  doc.displayedBitmap = doc.rotatedViews[index];
  return Outcome::Done;
}

// The `width` pixels of a scan line as GetDIBits gives it equal the blank
// row.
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

// Pixel x of the row goes to pixel width - 1 - x. The bytes are taken in
// reverse order through the table; when the width is not a whole number of bytes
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

// A zero-filled global block, locked while it lives. Get() is null (after
// its message) when the block cannot be had or locked.
class ScratchBlock {
 public:
  ScratchBlock(HWND owner, DWORD bytes) : block_(GlobalAlloc(GHND, bytes)), bytes_(block_.Get()) {
    if (!block_)
      ShowViewerMessage(IDS_ROTATE_NO_MEMORY, owner);
    else if (!bytes_)
      ShowViewerMessage(IDS_ROTATE_LOCK_MEMORY, owner);
  }

  BYTE* Get() const { return bytes_.Get(); }

 private:
  orvanta::GlobalBlock block_;
  orvanta::GlobalLockGuard<BYTE> bytes_;
};

// What a quarter turn needs of the page beyond its size.
struct TurnSource {
  LONG width;        // W: the page's width in pixels
  LONG height;       // H: the page's height in rows
  int rowsPerLine;   // 2 for a standard-resolution TIFF page
  int firstLineRow;  // line n fills rows from (n - firstLineRow) * rowsPerLine: 1 for TIFF, 0 raw
  bool blanksLastLine;  // TIFF: loading blanked the last line received and the rows below it
  bool blankIsSet;      // those blank rows are 0xFF (the photometric flag)
};

// Whether the decoder's packing accepted a line whose runs are all
// non-negative: none may be longer than the room left in its 4096-pixel
// line, counted in whole bytes.
bool RunsFitLine(const int16_t* runs, const int16_t* end) {
  uint32_t pixels = 0;
  for (const int16_t* p = runs; p < end; ++p) {
    const auto run = static_cast<uint32_t>(*p);
    if (run > kBitbufBytes * 8 - (pixels & ~7u)) return false;
    pixels += run;
  }
  return true;
}

// A stored line as loading wrote it into the page: its black runs, and
// after its last run the rest of the width set (the decoder packs a line
// into an all-set buffer). The places where the colour changes are first
// marked in `marks` (a byte a pixel, a whole word of 64 more after the
// width, all zero), then gathered into `row` (words of 64 pixels, pixel k
// of a word in its bit k) and summed along it; the marks are left zero.
// `anySet` tells whether the row has a set pixel. Returns whether the
// line reached the page: the packing refuses a line
// with a negative run, a run beyond the room left in its 4096-pixel line,
// or no end mark within the run buffer. `end` is left at the line's mark,
// or at `storeEnd` when it has none.
bool LayOutLine(const int16_t* runs, const int16_t* storeEnd, uint32_t width, BYTE* marks,
                uint64_t* row, const int16_t*& end, bool& anySet) {
  uint32_t pixels = 0;  // wraps after a negative run, which refuses the line
  const auto mark = [&](int16_t run) {
    pixels += static_cast<uint32_t>(static_cast<int32_t>(run));
    marks[std::min(pixels, width)] ^= 0xFF;  // changes at the width fall outside it
  };
  const int16_t* p = runs;
  // Four entries at a time while none of them is the mark; the sign bits of
  // all entries are gathered in `signs`.
  constexpr uint64_t kLanes = 0x0001000100010001ull;
  uint64_t signs = 0;
  for (; storeEnd - p >= 4; p += 4) {
    uint64_t four;
    std::memcpy(&four, p, sizeof four);
    const uint64_t x = four ^ (kLanes * static_cast<uint16_t>(EOL_VALUE));
    if (((x - kLanes) & ~x & (kLanes << 15)) != 0) break;  // a lane is the mark
    signs |= four;
    // From the word read, not from the store again: a mark written may
    // alias the entries for the compiler.
    for (int lane = 0; lane < 4; ++lane)
      mark(std::endian::native == std::endian::little ? static_cast<int16_t>(four >> (16 * lane))
                                                      : p[lane]);
  }
  for (; p < storeEnd && *p != EOL_VALUE; ++p) {
    signs |= static_cast<uint16_t>(*p);
    mark(*p);
  }
  end = p;
  const uint32_t words = (width + 63) / 64;
  const bool negative = (signs & (kLanes << 15)) != 0;
  bool received = p < storeEnd && p + 1 - runs <= kRunbuffEntries && !negative &&
                  (pixels <= kBitbufBytes * 8 || RunsFitLine(runs, p));
  // After an even number of runs the next pixel is white: the rest is set.
  if (received && ((p - runs) & 1) == 0 && pixels < width) marks[pixels] ^= 0xFF;

  // The marks of a line that reached the page lie from its first run's
  // end to where its runs end; other lines may have marked anywhere.
  uint32_t from = 0;
  uint32_t to = words;
  if (received) {
    from = p > runs ? std::min<uint32_t>(static_cast<uint16_t>(runs[0]), width) / 64 : 0;
    to = std::min(pixels, width) / 64;
  }
  std::fill(row, row + std::min(from, words), 0);
  uint64_t carry = 0;
  uint64_t any = 0;
  for (uint32_t w = from; w <= to; ++w) {
    BYTE* bytes = marks + static_cast<size_t>(w) * 64;
    uint64_t v = 0;
#if defined(__SSE2__)
    for (int k = 0; k < 4; ++k) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
      v |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(chunk))) << (16 * k);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 16 * k), _mm_setzero_si128());
    }
#else
    for (int k = 0; k < 64; ++k) v |= static_cast<uint64_t>(bytes[k] & 1) << k;
    std::memset(bytes, 0, 64);
#endif
    if (w == words || !received) continue;  // only clears the marks
    v ^= v << 1;
    v ^= v << 2;
    v ^= v << 4;
    v ^= v << 8;
    v ^= v << 16;
    v ^= v << 32;
    v ^= carry;
    carry = uint64_t{0} - (v >> 63);
    row[w] = v;
    any |= v;
  }
  if (!received) return false;
  // After the last mark every pixel keeps the colour it changed to.
  for (uint32_t w = to + 1; w < words; ++w) row[w] = carry;
  any |= carry;
  if (const uint32_t rest = width % 64; rest != 0) row[words - 1] &= (uint64_t{1} << rest) - 1;
  anySet = any != 0;
  return true;
}

#if defined(__SSE2__)
// One step of the transpose below on words held two to a register: words
// k and k + J (for k with bit J clear) swap the bits that `mask` leaves out
// of word k and the bits J places higher in word k + J.
template <int J>
void TransposeStep(__m128i* v, uint64_t mask) {
  const __m128i m = _mm_set1_epi64x(static_cast<long long>(mask));
  constexpr int kApart = J / 2;  // registers between the two words
  for (int base = 0; base < 32; base += 2 * kApart) {
    for (int k = base; k < base + kApart; ++k) {
      const __m128i t = _mm_and_si128(_mm_xor_si128(v[k], _mm_srli_epi64(v[k + kApart], J)), m);
      v[k] = _mm_xor_si128(v[k], t);
      v[k + kApart] = _mm_xor_si128(v[k + kApart], _mm_slli_epi64(t, J));
    }
  }
}

// Transposes a 64 x 64 bit block in place: bit c (counted from the most
// significant) of word r goes to bit r of word c. With pixel k of a row in
// bit k, word 63 - k then holds pixel k of the 64 rows, the first row in
// the most significant bit.
void Transpose64(uint64_t* a) {
  __m128i v[32];
  for (int i = 0; i < 32; ++i) v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2 * i));
  TransposeStep<32>(v, 0x00000000FFFFFFFFull);
  TransposeStep<16>(v, 0x0000FFFF0000FFFFull);
  TransposeStep<8>(v, 0x00FF00FF00FF00FFull);
  TransposeStep<4>(v, 0x0F0F0F0F0F0F0F0Full);
  TransposeStep<2>(v, 0x3333333333333333ull);
  // Neighbouring words share a register: they are split into two
  // registers for the last step and joined again.
  const __m128i m = _mm_set1_epi64x(0x5555555555555555ll);
  for (int i = 0; i < 32; i += 2) {
    __m128i even = _mm_unpacklo_epi64(v[i], v[i + 1]);
    __m128i odd = _mm_unpackhi_epi64(v[i], v[i + 1]);
    const __m128i t = _mm_and_si128(_mm_xor_si128(even, _mm_srli_epi64(odd, 1)), m);
    even = _mm_xor_si128(even, t);
    odd = _mm_xor_si128(odd, _mm_slli_epi64(t, 1));
    v[i] = _mm_unpacklo_epi64(even, odd);
    v[i + 1] = _mm_unpackhi_epi64(even, odd);
  }
  for (int i = 0; i < 32; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(a + 2 * i), v[i]);
}
#else
// Transposes a 64 x 64 bit block in place: bit c (counted from the most
// significant) of word r goes to bit r of word c. With pixel k of a row in
// bit k, word 63 - k then holds pixel k of the 64 rows, the first row in
// the most significant bit.
void Transpose64(uint64_t* a) {
  uint64_t mask = 0x00000000FFFFFFFFull;
  for (unsigned j = 32; j != 0; j >>= 1, mask ^= mask << j) {
    // Words k and k + j swap bits for each k with bit j clear; the inner
    // loop runs over j words in a row, which the compiler can do two or
    // four at a time.
    for (unsigned base = 0; base < 64; base += 2 * j) {
      for (unsigned k = base; k < base + j; ++k) {
        const uint64_t t = (a[k] ^ (a[k + j] >> j)) & mask;
        a[k] ^= t;
        a[k + j] ^= t << j;
      }
    }
  }
}
#endif

// Gathers page rows 64 at a time: the rows that become the 64 columns held
// by one 64-bit word of every buffer row. When the rows move on to another
// such word, the gathered rows are turned over in 64 x 64 blocks and only
// blocks with set pixels are written. Rows must come in page order.
class ColumnBand {
 public:
  ColumnBand(const TurnSource& page, bool quarter, BYTE* buffer, DWORD rowBytes)
      : width_(page.width),
        height_(page.height),
        quarter_(quarter),
        buffer_(buffer),
        rowBytes_(rowBytes),
        words_(static_cast<size_t>((page.width + 63) / 64)),
        blocks_(words_ * 64, 0),
        used_(words_, 0) {}

  size_t Words() const { return words_; }

  // Page row y, Words() words as LayOutLine gives them.
  void Put(LONG y, const uint64_t* row) {
    const LONG column = quarter_ ? height_ - 1 - y : y;
    if (column / 64 != group_) {
      Flush();
      group_ = column / 64;
    }
    const auto slot = static_cast<size_t>(column % 64);
    for (size_t w = 0; w < words_; ++w) {
      blocks_[w * 64 + slot] = row[w];
      used_[w] |= row[w] != 0 ? 1 : 0;
    }
  }

  // Pixel x of the gathered rows goes to buffer row W - 1 - x (quarter
  // turn) or x, into the bytes of the group's word.
  void Flush() {
    if (group_ < 0) return;
    const DWORD offset = static_cast<DWORD>(group_) * 8;
    const size_t bytes = std::min<size_t>(8, rowBytes_ - offset);
    for (size_t w = 0; w < words_; ++w) {
      if (used_[w] == 0) continue;
      uint64_t* block = &blocks_[w * 64];
      Transpose64(block);
      for (size_t i = 0; i < 64; ++i) {
        const LONG x = static_cast<LONG>(w * 64 + i);
        if (x >= width_) break;
        const uint64_t pixel = block[63 - i];
        if (pixel == 0) continue;
        const LONG row = quarter_ ? width_ - 1 - x : x;
        BYTE* target = buffer_ + static_cast<size_t>(row) * rowBytes_ + offset;
        uint64_t word = 0;
        if (bytes == 8) {  // every group but perhaps the last
          std::memcpy(&word, target, 8);
          word |= __builtin_bswap64(pixel);
          std::memcpy(target, &word, 8);
          continue;
        }
        std::memcpy(&word, target, bytes);
        word |= __builtin_bswap64(pixel);
        std::memcpy(target, &word, bytes);
      }
      std::fill(block, block + 64, 0);
      used_[w] = 0;
    }
  }

 private:
  LONG width_;
  LONG height_;
  bool quarter_;
  BYTE* buffer_;
  DWORD rowBytes_;
  size_t words_;
  std::vector<uint64_t> blocks_;  // word w of the rows, 64 rows a block
  std::vector<char> used_;        // a block holds a set pixel
  LONG group_ = -1;               // the word of the buffer rows being gathered
};

// Sets, in the bit buffer of W rows of H pixels, the bits that the page
// bitmap has set: a set pixel (x, y) of the page goes to buffer row
// W - 1 - x, column H - 1 - y for the quarter turn, and to row x, column y
// for the three-quarter turn. Each stored line is laid out as loading wrote
// it, on the rows the line sink gave it; the rows that loading blanked get
// the blank row, and the rows of lines it never received stay clear.
void WalkRunStore(const int16_t* entries, uint32_t count, const TurnSource& page, bool quarter,
                  BYTE* buffer, DWORD rowBytes) {
  if (page.width <= 0 || page.height <= 0) return;
  ColumnBand band(page, quarter, buffer, rowBytes);
  const auto width = static_cast<uint32_t>(page.width);
  // Two line layouts: the line being read and, on a TIFF page, the last
  // line received so far, drawn only once another line is received after
  // it (the last one received was blanked by loading).
  std::vector<uint64_t> layouts(2 * band.Words(), 0);
  uint64_t* line = layouts.data();
  uint64_t* pending = line + band.Words();
  std::vector<BYTE> marks((band.Words() + 1) * 64, 0);
  LONG pendingLine = -1;
  bool pendingSet = false;

  // Rows with no set pixel are left out: the buffer is clear already.
  const auto draw = [&](LONG n, const uint64_t* row) {
    const LONG top = (n - page.firstLineRow) * page.rowsPerLine;
    if (top < 0) return;  // line 0 of a TIFF page has no rows
    for (int copy = 0; copy < page.rowsPerLine && top + copy < page.height; ++copy)
      band.Put(top + copy, row);
  };

  const int16_t* at = entries;
  const int16_t* const storeEnd = entries + count;
  for (LONG n = 0; at < storeEnd; ++n) {
    const int16_t* end = nullptr;
    bool anySet = false;
    const bool received = LayOutLine(at, storeEnd, width, marks.data(), line, end, anySet);
    if (end == storeEnd) break;  // a line without its mark was never finished
    at = end + 1;
    if (!received) continue;  // its rows keep the new bitmap's content
    if (!page.blanksLastLine) {
      if (anySet) draw(n, line);
    } else {
      if (pendingLine >= 0 && pendingSet) draw(pendingLine, pending);
      std::swap(line, pending);
      pendingLine = n;
      pendingSet = anySet;
    }
  }

  // The blank rows, from the last line received on; none when nothing was.
  if (page.blanksLastLine && page.blankIsSet) {
    const LONG lastReceived = std::max<LONG>(pendingLine, 0);
    const LONG firstBlankRow =
        std::max<LONG>(0, (lastReceived - page.firstLineRow) * page.rowsPerLine);
    std::fill(line, line + band.Words(), ~uint64_t{0});
    if (const uint32_t rest = width % 64; rest != 0)
      line[band.Words() - 1] = (uint64_t{1} << rest) - 1;
    for (LONG y = firstBlankRow; y < page.height; ++y) band.Put(y, line);
  }
  band.Flush();
}

// What the turns need of the page, from its bitmap information.
TurnSource TurnSourceOf(const FaxDocument& doc, const BITMAPINFOHEADER& header) {
  TurnSource page{};
  page.width = header.biWidth;
  page.height = header.biHeight;
  const bool tiff = doc.fileKind == kFileKindTiff;
  page.rowsPerLine = tiff && doc.highResolution == 0 ? 2 : 1;
  page.firstLineRow = tiff ? 1 : 0;
  page.blanksLastLine = tiff;
  page.blankIsSet = tiff && doc.photometric != 0;
  return page;
}

// Builds a quarter or three-quarter turn of the page `info` describes into
// `view`. What it obtains goes when it returns: the contexts, the turned
// bitmap information, the bit buffer.
Outcome TurnInto(const FaxDocument& doc, const BITMAPINFO& info, HWND owner, bool quarter,
                 HBITMAP& view) {
  const TurnSource page = TurnSourceOf(doc, info.bmiHeader);
  const DWORD rowBytes = ScanLineBytes(page.height);
  const ScratchBlock bits(owner, rowBytes * static_cast<DWORD>(page.width));
  if (bits.Get() == nullptr) return Outcome::Failed;
  {
    const RunStore& store = doc.runStore;
    const orvanta::GlobalLockGuard<const int16_t> entries(store.block);
    if (!entries) return Outcome::Failed;  // no runs: silently not turned
    WalkRunStore(entries.Get(), store.entryCount, page, quarter, bits.Get(), rowBytes);
  }

  view = CreateBitmap(static_cast<int>(page.height), static_cast<int>(page.width), 1, 1, nullptr);
  if (view == 0) {
    ShowViewerMessage(IDS_ROTATE_CREATE_BITMAP, owner);
    return Outcome::Failed;
  }

  const ScratchBlock turned(owner, kBitmapInfoBytes);
  if (turned.Get() == nullptr) return Outcome::Failed;
  std::memcpy(turned.Get(), &info, kBitmapInfoBytes);
  auto* turnedHeader = reinterpret_cast<BITMAPINFOHEADER*>(turned.Get());
  turnedHeader->biWidth = page.height;
  turnedHeader->biHeight = page.width;

  const orvanta::WindowDc displayDC(owner);
  const orvanta::OwnedDc memoryDC(displayDC ? CreateCompatibleDC(displayDC.Get()) : HDC(0));
  if (!memoryDC) {
    ShowViewerMessage(IDS_ROTATE_CREATE_DC, owner);
    return Outcome::Failed;
  }
  // Buffer row r is scan line r, counted from the bottom.
  SetDIBits(memoryDC.Get(), view, 0, static_cast<UINT>(page.width), bits.Get(),
            reinterpret_cast<const BITMAPINFO*>(turned.Get()), DIB_RGB_COLORS);
  return Outcome::Done;
}

// The quarter and three-quarter turns, built from the stored run lengths.
// A view that failed is deleted last, after the page's block is unlocked.
Outcome BuildTurn(FaxDocument& doc, HWND owner, bool quarter) {
  HBITMAP& view = doc.rotatedViews[quarter ? kQuarterView : kThreeQuarterView];
  orvanta::GlobalLockGuard<BITMAPINFO> info(doc.bitmapInfo);
  if (!info) {
    ShowViewerMessage(IDS_ROTATE_LOCK_INFO, owner);
    return Outcome::Failed;
  }
  const Outcome built = TurnInto(doc, *info.Get(), owner, quarter, view);
  info.Unlock();
  if (built == Outcome::Failed) DeleteView(view);
  return built;
}

}  // namespace

Outcome SelectRotatedView(HWND owner) {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  switch (doc.rotationState) {
    case kRotationQuarter: return ShowQuarterTurn(doc, owner, kQuarterView, &BuildQuarterTurn);
    case kRotationHalf:
      // Every selection of the half turn keeps at most one quarter turn.
      MakeRoomForView(doc, kThreeQuarterView, kQuarterView);
      if (doc.rotatedViews[kHalfView] == 0 && BuildHalfTurn(owner) == Outcome::Failed)
        return Outcome::Failed;
      doc.displayedBitmap = doc.rotatedViews[kHalfView];
      return Outcome::Done;
    case kRotationThreeQuarter:
      return ShowQuarterTurn(doc, owner, kThreeQuarterView, &BuildThreeQuarterTurn);
    default: doc.displayedBitmap = doc.unrotatedBitmap; return Outcome::Done;
  }
}

Outcome BuildHalfTurn(HWND owner) {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  HBITMAP& view = doc.rotatedViews[kHalfView];
  const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  Outcome result = Outcome::Failed;
  {
    const orvanta::GlobalLockGuard<BITMAPINFO> info(doc.bitmapInfo);
    if (!info) {
      ShowViewerMessage(IDS_ROTATE_LOCK_INFO, owner);
    } else {
      view = CreateBitmap(static_cast<int>(info->bmiHeader.biWidth),
                          static_cast<int>(info->bmiHeader.biHeight), 1, 1, nullptr);
      if (view == 0)
        ShowViewerMessage(IDS_ROTATE_CREATE_BITMAP, owner);
      else
        result = MirrorRows(owner, doc.unrotatedBitmap, info.Get(), view, info.Get());
    }
  }
  if (result == Outcome::Failed) DeleteView(view);
  SetCursor(previous);
  return result;
}

Outcome BuildQuarterTurn(HWND owner) { return BuildTurn(g_ViewerState.FaxDocument, owner, true); }

Outcome BuildThreeQuarterTurn(HWND owner) {
  return BuildTurn(g_ViewerState.FaxDocument, owner, false);
}

Outcome MirrorRows(HWND owner, HBITMAP source, const BITMAPINFO* sourceInfo, HBITMAP destination,
                   const BITMAPINFO* destinationInfo) {
  const LONG width = sourceInfo->bmiHeader.biWidth;
  const LONG height = sourceInfo->bmiHeader.biHeight;
  const DWORD rowBytes = ScanLineBytes(width);
  const BYTE blank = g_ViewerState.FaxDocument.photometric != 0 ? 0xFF : 0x00;

  const ScratchBlock row(owner, rowBytes);
  if (row.Get() == nullptr) return Outcome::Failed;
  const ScratchBlock mirrored(owner, rowBytes);
  if (mirrored.Get() == nullptr) return Outcome::Failed;
  const orvanta::WindowDc displayDC(owner);
  const orvanta::OwnedDc memoryDC(displayDC ? CreateCompatibleDC(displayDC.Get()) : HDC(0));
  if (!memoryDC) {
    ShowViewerMessage(IDS_ROTATE_CREATE_DC, owner);
    return Outcome::Failed;
  }
  // GetDIBits writes the colour table it reads with: a copy keeps the
  // caller's description untouched.
  BYTE readInfo[kBitmapInfoBytes];
  std::memcpy(readInfo, sourceInfo, sizeof readInfo);
  auto* reading = reinterpret_cast<BITMAPINFO*>(readInfo);
  for (LONG r = 0; r < height; ++r) {
    GetDIBits(memoryDC.Get(), source, static_cast<UINT>(r), 1, row.Get(), reading, DIB_RGB_COLORS);
    const BYTE* line = row.Get();
    if (!IsBlankRow(row.Get(), width, blank)) {
      MirrorRow(row.Get(), mirrored.Get(), width, rowBytes);
      line = mirrored.Get();
    }
    SetDIBits(memoryDC.Get(), destination, static_cast<UINT>(height - 1 - r), 1, line,
              destinationInfo, DIB_RGB_COLORS);
  }
  return Outcome::Done;
}
