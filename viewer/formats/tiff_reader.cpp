#include "viewer/formats/tiff_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "orvanta/scoped.h"
#include "viewer/resources/string_table.h"
#include "viewer/viewer_messages.h"

namespace {

constexpr WORD kTagImageWidth = 256;
constexpr WORD kTagImageLength = 257;
constexpr WORD kTagCompression = 259;
constexpr WORD kTagPhotometric = 262;
constexpr WORD kTagFillOrder = 266;
constexpr WORD kTagStripOffsets = 273;
constexpr WORD kTagRowsPerStrip = 278;
constexpr WORD kTagStripByteCounts = 279;
constexpr WORD kTagYResolution = 283;
constexpr WORD kTagT4Options = 292;
constexpr WORD kTagT6Options = 293;
constexpr WORD kTagPageNumber = 297;

constexpr WORD kTypeByte = 1;
constexpr WORD kTypeAscii = 2;
constexpr WORD kTypeShort = 3;
constexpr WORD kTypeRational = 5;
constexpr WORD kTypeSbyte = 6;
constexpr WORD kTypeUndefined = 7;
constexpr WORD kTypeSshort = 8;
constexpr WORD kTypeSrational = 10;

constexpr DWORD kCompressionCcittRle = 2;  // modified Huffman rows, no EOLs
constexpr DWORD kCompressionCcittT4 = 3;
constexpr DWORD kCompressionCcittT6 = 4;
constexpr DWORD kT4TwoDimensional = 1;  // T4Options bit 0
constexpr DWORD kT4Uncompressed = 2;    // T4Options bit 1
constexpr DWORD kT6Uncompressed = 2;    // T6Options bit 1

// Where the user's choice of codings is kept.
constexpr char kSettingsFile[] = "ZELTA_VW.INI";
constexpr char kSettingsSection[] = "Configuration";
constexpr DWORD kFineResolutionMin = 101;  // lines per inch (numerator only)
constexpr int kBitmapInfoClearedBytes = 44;
constexpr int kEntryBytes = 12;

// One directory entry as stored: the value field is kept as file bytes so
// that it can be read by the entry's type in the file's byte order.
struct DirectoryEntry {
  WORD tag;
  WORD type;
  DWORD count;
  BYTE value[4];
};

// A TIFF file read in its own byte order; every read is checked against
// the file's size.
class TiffFile {
 public:
  explicit TiffFile(HFILE file) : file_(file) {}

  // Reads the byte-order mark; false when there is none.
  bool ReadHeader() {
    const LONG end = _llseek(file_, 0, 2);
    size_ = end > 0 ? static_cast<DWORD>(end) : 0;
    BYTE header[4];
    if (!Read(0, header, sizeof header)) return false;
    if (header[0] == 'I' && header[1] == 'I') {
      bigEndian_ = false;
      return true;
    }
    if (header[0] == 'M' && header[1] == 'M') {
      bigEndian_ = true;
      return true;
    }
    return false;
  }

  DWORD Size() const { return size_; }

  bool Contains(uint64_t offset, uint64_t bytes) const {
    return offset <= size_ && bytes <= size_ - offset;
  }

  bool Read(uint64_t offset, void* out, size_t bytes) {
    if (!Contains(offset, bytes)) return false;
    if (_llseek(file_, static_cast<LONG>(offset), 0) != static_cast<LONG>(offset)) return false;
    if (bytes == 0) return true;
    return _hread(file_, out, static_cast<long>(bytes)) == static_cast<long>(bytes);
  }

  bool Read16(uint64_t offset, WORD& value) {
    BYTE b[2];
    if (!Read(offset, b, sizeof b)) return false;
    value = Get16(b);
    return true;
  }

  bool Read32(uint64_t offset, DWORD& value) {
    BYTE b[4];
    if (!Read(offset, b, sizeof b)) return false;
    value = Get32(b);
    return true;
  }

  // The n entries of a directory, read at once.
  bool ReadEntries(uint64_t offset, WORD n, std::vector<DirectoryEntry>& entries) {
    std::vector<BYTE> bytes(static_cast<size_t>(n) * kEntryBytes);
    if (!Read(offset, bytes.data(), bytes.size())) return false;
    entries.resize(n);
    for (WORD e = 0; e < n; ++e) {
      const BYTE* b = bytes.data() + static_cast<size_t>(e) * kEntryBytes;
      DirectoryEntry& entry = entries[e];
      entry.tag = Get16(b);
      entry.type = Get16(b + 2);
      entry.count = Get32(b + 4);
      std::memcpy(entry.value, b + 8, sizeof entry.value);
    }
    return true;
  }

  // The first `wanted` values of an integer-valued entry, read by the
  // entry's type: from the value field when all its values fit there, else
  // from the offset that the field holds.
  bool IntegerValues(const DirectoryEntry& entry, DWORD wanted, std::vector<DWORD>& values) {
    if (wanted > entry.count) return false;
    const uint64_t width = ValueWidth(entry.type);
    const BYTE* source = entry.value;
    std::vector<BYTE> table;
    if (width * entry.count > sizeof entry.value) {
      const uint64_t offset = Get32(entry.value);
      if (!Contains(offset, width * wanted)) return false;
      table.resize(static_cast<size_t>(width * wanted));
      if (!Read(offset, table.data(), table.size())) return false;
      source = table.data();
    }
    values.resize(wanted);
    for (DWORD i = 0; i < wanted; ++i) {
      const BYTE* b = source + width * i;
      values[i] = width == 1 ? b[0] : width == 2 ? Get16(b) : Get32(b);
    }
    return true;
  }

  bool IntegerValue(const DirectoryEntry& entry, DWORD index, DWORD& value) {
    std::vector<DWORD> values;
    if (!IntegerValues(entry, index + 1, values)) return false;
    value = values[index];
    return true;
  }

  // The numerator of a RATIONAL entry (the value itself for an integer type).
  bool Numerator(const DirectoryEntry& entry, DWORD& value) {
    if (entry.type == kTypeRational || entry.type == kTypeSrational) {
      if (entry.count == 0) return false;
      return Read32(Get32(entry.value), value);
    }
    return IntegerValue(entry, 0, value);
  }

 private:
  static uint64_t ValueWidth(WORD type) {
    switch (type) {
      case kTypeByte:
      case kTypeAscii:
      case kTypeSbyte:
      case kTypeUndefined: return 1;
      case kTypeShort:
      case kTypeSshort: return 2;
      default: return 4;
    }
  }

  WORD Get16(const BYTE* b) const {
    return bigEndian_ ? static_cast<WORD>(b[0] << 8 | b[1]) : static_cast<WORD>(b[1] << 8 | b[0]);
  }
  DWORD Get32(const BYTE* b) const {
    return bigEndian_ ? static_cast<DWORD>(b[0]) << 24 | static_cast<DWORD>(b[1]) << 16 |
                            static_cast<DWORD>(b[2]) << 8 | b[3]
                      : static_cast<DWORD>(b[3]) << 24 | static_cast<DWORD>(b[2]) << 16 |
                            static_cast<DWORD>(b[1]) << 8 | b[0];
  }

  HFILE file_;
  DWORD size_ = 0;
  bool bigEndian_ = false;
};

LONG ClampToLong(uint64_t value) {
  return static_cast<LONG>(std::min<uint64_t>(value, std::numeric_limits<LONG>::max()));
}

// The strips of the page in StripOffsets order, each to its byte count.
// A strip reaching past the end of the file is cut there (the decoder
// just ends); a table outside the file makes the page unreadable. Without
// byte counts the first strip runs to the end of the file.
bool CollectStrips(TiffFile& tiff, const DirectoryEntry* offsets, const DirectoryEntry* counts,
                   std::vector<CodedRange>& strips) {
  strips.clear();
  if (offsets == nullptr) {
    strips.push_back({0, kCodedToEnd});
    return true;
  }
  auto clipped = [&](DWORD start, DWORD length) {
    const DWORD size = tiff.Size();
    const DWORD from = std::min(start, size);
    return CodedRange{from, std::min(length, size - from)};
  };
  if (counts == nullptr) {
    DWORD offset = 0;
    if (offsets->count == 0 || !tiff.IntegerValue(*offsets, 0, offset)) return false;
    strips.push_back({std::min(offset, tiff.Size()), kCodedToEnd});
    return true;
  }
  if (offsets->count == 0 || counts->count != offsets->count) return false;
  // Each strip takes at least a byte of each table, so a count beyond the
  // file's size is refused before anything is read.
  if (offsets->count > tiff.Size()) return false;
  std::vector<DWORD> starts;
  std::vector<DWORD> lengths;
  if (!tiff.IntegerValues(*offsets, offsets->count, starts) ||
      !tiff.IntegerValues(*counts, counts->count, lengths))
    return false;
  strips.reserve(starts.size());
  for (size_t i = 0; i < starts.size(); ++i) strips.push_back(clipped(starts[i], lengths[i]));
  return true;
}

// The directories of a file in chain order. The walk ends where the chain
// ends, leaves the file or comes back to a directory already seen.
// Directories of a sound file do not overlap, so together they hold no more
// entry bytes than the file: past that the chain is corrupt, and stopping
// keeps the walk linear.
class DirectoryChain {
 public:
  explicit DirectoryChain(TiffFile& tiff) : tiff_(tiff), entryBytesLeft_(tiff.Size()) {}

  // Moves to the next directory and reads its entries (or, without
  // `entries`, passes over them); false at the end of the chain.
  bool Next(std::vector<DirectoryEntry>* entries) {
    DWORD directory = 0;
    if (!tiff_.Read32(nextPointer_, directory) || directory == 0) return false;
    if (!visited_.insert(directory).second) return false;
    WORD entryCount = 0;
    if (!tiff_.Read16(directory, entryCount)) return false;
    const uint64_t entryBytes = static_cast<uint64_t>(entryCount) * kEntryBytes;
    if (entryBytes > entryBytesLeft_) return false;
    entryBytesLeft_ -= entryBytes;
    const uint64_t entriesAt = static_cast<uint64_t>(directory) + 2;
    if (entries != nullptr && !tiff_.ReadEntries(entriesAt, entryCount, *entries)) return false;
    nextPointer_ = entriesAt + entryBytes;
    return true;
  }

 private:
  TiffFile& tiff_;
  std::unordered_set<DWORD> visited_;
  uint64_t entryBytesLeft_;
  uint64_t nextPointer_ = 4;
};

// The entries of directory `pageIndex` (1 the first); false when the chain
// ends before it or its entries cannot be read.
bool FindDirectory(TiffFile& tiff, int pageIndex, std::vector<DirectoryEntry>& entries) {
  DirectoryChain chain(tiff);
  for (int k = 1; k < pageIndex; ++k)
    if (!chain.Next(nullptr)) return false;
  return chain.Next(&entries);
}

// A PageNumber total as the document keeps it.
int16_t ClampPageCount(DWORD count) {
  return static_cast<int16_t>(std::min<DWORD>(count, kMaxPageCount));
}

// What a page's directory says beyond what goes straight into the document.
struct PageTags {
  DWORD compression = kCompressionCcittT4;
  DWORD t4Options = 0;
  DWORD t6Options = 0;
  DWORD rowsPerStrip = 0xFFFFFFFFu;
  DWORD pageTotal = 0;  // PageNumber's total; 0 when the tag has none (or says it is not known)
  bool haveOffsets = false;
  bool haveCounts = false;
  DirectoryEntry offsets{};
  DirectoryEntry counts{};
};

// Reads the directory's tags, in their order, into the header, the
// document's flags and current page, the fill order and `tags`; false
// when a value cannot be read.
bool ReadPageTags(TiffFile& tiff, const std::vector<DirectoryEntry>& entries, FaxDocument& doc,
                  BITMAPINFOHEADER& header, WORD& fillOrder, PageTags& tags) {
  for (const DirectoryEntry& entry : entries) {
    DWORD value = 0;
    switch (entry.tag) {
      case kTagImageWidth:
        if (!tiff.IntegerValue(entry, 0, value)) return false;
        header.biWidth = ClampToLong(value);
        break;
      case kTagImageLength:
        if (!tiff.IntegerValue(entry, 0, value)) return false;
        header.biHeight = ClampToLong(value);
        break;
      case kTagCompression:
        if (!tiff.IntegerValue(entry, 0, tags.compression)) return false;
        break;
      case kTagPhotometric:
        if (!tiff.IntegerValue(entry, 0, value)) return false;
        doc.photometric = value != 0 ? 1 : 0;
        break;
      case kTagFillOrder:
        if (!tiff.IntegerValue(entry, 0, value)) return false;
        fillOrder = LOWORD(value);
        break;
      case kTagStripOffsets:
        tags.offsets = entry;
        tags.haveOffsets = true;
        break;
      case kTagRowsPerStrip:
        if (!tiff.IntegerValue(entry, 0, tags.rowsPerStrip)) return false;
        break;
      case kTagStripByteCounts:
        tags.counts = entry;
        tags.haveCounts = true;
        break;
      case kTagYResolution:
        if (!tiff.Numerator(entry, value)) return false;
        doc.highResolution = value >= kFineResolutionMin ? 1 : 0;
        break;
      case kTagT4Options:
        if (!tiff.IntegerValue(entry, 0, tags.t4Options)) return false;
        break;
      case kTagT6Options:
        if (!tiff.IntegerValue(entry, 0, tags.t6Options)) return false;
        break;
      case kTagPageNumber: {
        if (!tiff.IntegerValue(entry, 0, value)) return false;
        const auto number = static_cast<int16_t>(LOWORD(value));
        DWORD total = 0;
        if (entry.count >= 2 && !tiff.IntegerValue(entry, 1, total)) return false;
        doc.currentPage = number < 1 ? int16_t{1} : number;
        tags.pageTotal = LOWORD(total);
        break;
      }
      default: break;
    }
  }
  return true;
}

// The coding of the page, if the viewer decodes it: Group 3 one- or
// two-dimensional, and when accepted Group 4 and modified Huffman rows.
// Pages that may use uncompressed mode are not decoded.
bool PageCodingOf(const PageTags& tags, AcceptedCodings accepted, FaxCoding& coding) {
  switch (tags.compression) {
    case kCompressionCcittT4:
      if ((tags.t4Options & kT4Uncompressed) != 0) return false;
      coding = (tags.t4Options & kT4TwoDimensional) != 0 ? FaxCoding::TwoDimensional
                                                         : FaxCoding::OneDimensional;
      return true;
    case kCompressionCcittT6:
      if (accepted != AcceptedCodings::All || (tags.t6Options & kT6Uncompressed) != 0) return false;
      coding = FaxCoding::Group4;
      return true;
    case kCompressionCcittRle:
      if (accepted != AcceptedCodings::All) return false;
      coding = FaxCoding::HuffmanRows;
      return true;
    default: return false;
  }
}

// Why a page is not loaded, as the message that says so.
enum class PageVerdict { Accepted, NotTiff, NotSupported };

int VerdictMessage(PageVerdict verdict) {
  return verdict == PageVerdict::NotSupported ? IDS_NOT_GROUP3 : IDS_NOT_TIFF;
}

// One page from its directory's entries: the header (locked by the
// caller), the document's flags and current page, and `page`.
PageVerdict DescribePage(TiffFile& tiff, const std::vector<DirectoryEntry>& entries, int pageIndex,
                         FaxDocument& doc, BITMAPINFOHEADER& header, AcceptedCodings accepted,
                         TiffPageData& page, PageTags& tags) {
  doc.photometric = 0;
  doc.highResolution = 0;
  const int16_t rememberedPage = doc.currentPage;
  page.fillOrder = 1;
  if (!ReadPageTags(tiff, entries, doc, header, page.fillOrder, tags)) return PageVerdict::NotTiff;
  if (!PageCodingOf(tags, accepted, page.coding.coding)) return PageVerdict::NotSupported;
  if (!CollectStrips(tiff, tags.haveOffsets ? &tags.offsets : nullptr,
                     tags.haveCounts ? &tags.counts : nullptr, page.codedData))
    return PageVerdict::NotTiff;
  page.coding.width = static_cast<uint32_t>(header.biWidth);
  page.coding.rowsPerStrip = tags.rowsPerStrip;
  if (doc.highResolution == 0)
    header.biHeight = ClampToLong(static_cast<uint64_t>(static_cast<DWORD>(header.biHeight)) * 2);
  if (doc.currentPage == rememberedPage) doc.currentPage = static_cast<int16_t>(pageIndex);
  return PageVerdict::Accepted;
}

}  // namespace

BITMAPINFO* PrepareBitmapInfo(FaxDocument& doc) {
  BYTE* block = nullptr;
  if (doc.bitmapInfo != 0) {
    block = static_cast<BYTE*>(GlobalLock(doc.bitmapInfo));
    if (block == nullptr) {
      ShowViewerMessage(IDS_LOCK_BITMAPINFO);
      return nullptr;
    }
    std::memset(block, 0, kBitmapInfoClearedBytes);
  } else {
    orvanta::GlobalBlock handle(GlobalAlloc(GHND, kBitmapInfoBytes));
    if (!handle) {
      ShowViewerMessage(IDS_NO_MEMORY);
      return nullptr;
    }
    // Locked beyond this call: the caller unlocks it.
    block = static_cast<BYTE*>(GlobalLock(handle.Get()));
    if (block == nullptr) {
      ShowViewerMessage(IDS_LOCK_MEMORY);
      return nullptr;
    }
    doc.bitmapInfo = handle.Release();
  }
  auto* info = reinterpret_cast<BITMAPINFO*>(block);
  BITMAPINFOHEADER& header = info->bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biPlanes = 1;
  header.biBitCount = 1;
  header.biCompression = BI_RGB;
  header.biClrUsed = 2;
  header.biClrImportant = 2;
  // The block holds two colours although BITMAPINFO declares one.
  auto* colours = reinterpret_cast<RGBQUAD*>(block + sizeof(BITMAPINFOHEADER));
  colours[0] = RGBQUAD{0, 0, 0, 0};
  colours[1] = RGBQUAD{255, 255, 255, 0};
  return info;
}

AcceptedCodings ReadAcceptedCodings() {
  return GetPrivateProfileInt(kSettingsSection, kOpenAllCodingsKey, 0, kSettingsFile) != 0
             ? AcceptedCodings::All
             : AcceptedCodings::Group3;
}

Outcome ReadTiffPage(LPCSTR path, int pageIndex, FaxDocument& doc, TiffPageData& page,
                     AcceptedCodings accepted) {
  const orvanta::DosFile file(path != nullptr ? _lopen(path, READ) : HFILE_ERROR);
  return ReadTiffPage(file.Get(), pageIndex, doc, page, accepted);
}

Outcome ReadTiffPage(HFILE file, int pageIndex, FaxDocument& doc, TiffPageData& page,
                     AcceptedCodings accepted) {
  BITMAPINFO* info = PrepareBitmapInfo(doc);
  if (info == nullptr) return Outcome::Failed;
  doc.photometric = 0;
  doc.highResolution = 0;
  doc.pageCount = -1;

  auto fail = [&](int message) {
    ShowViewerMessage(message);
    GlobalUnlock(doc.bitmapInfo);
    return Outcome::Failed;
  };

  if (file == HFILE_ERROR) return fail(IDS_OPEN_FILE);
  TiffFile tiff(file);
  if (!tiff.ReadHeader() || pageIndex < 1) return fail(IDS_NOT_TIFF);

  std::vector<DirectoryEntry> entries;
  if (!FindDirectory(tiff, pageIndex, entries)) return fail(IDS_NOT_TIFF);
  PageTags tags;
  const PageVerdict verdict =
      DescribePage(tiff, entries, pageIndex, doc, info->bmiHeader, accepted, page, tags);
  if (verdict == PageVerdict::NotTiff) return fail(IDS_NOT_TIFF);
  // Refused for its coding, the page is still counted with the others.
  if (verdict == PageVerdict::NotSupported) ShowViewerMessage(IDS_NOT_GROUP3);
  GlobalUnlock(doc.bitmapInfo);
  if (tags.pageTotal != 0) {
    doc.pageCount = ClampPageCount(tags.pageTotal);
  } else {
    const int count = CountTiffPages(file);
    doc.pageCount = count <= 0 ? int16_t{1} : static_cast<int16_t>(count);
  }
  return verdict == PageVerdict::Accepted ? Outcome::Done : Outcome::Failed;
}

Outcome ReadTiffPages(
    LPCSTR path, FaxDocument& doc, AcceptedCodings accepted,
    const std::function<void(int pageIndex, const FaxDocument&, const TiffPageData&)>& onPage) {
  doc.pageCount = -1;
  const orvanta::DosFile file(path != nullptr ? _lopen(path, READ) : HFILE_ERROR);
  if (!file) {
    ShowViewerMessage(IDS_OPEN_FILE);
    return Outcome::Failed;
  }
  TiffFile tiff(file.Get());
  if (!tiff.ReadHeader()) {
    ShowViewerMessage(IDS_NOT_TIFF);
    return Outcome::Failed;
  }
  DirectoryChain chain(tiff);
  std::vector<DirectoryEntry> entries;
  int16_t known = 0;  // the page count, once a total gives it
  int pages = 0;
  while (pages < kMaxPageCount && (known == 0 || pages < known) && chain.Next(&entries)) {
    ++pages;
    BITMAPINFO* info = PrepareBitmapInfo(doc);
    if (info == nullptr) return Outcome::Failed;
    TiffPageData page;
    PageTags tags;
    const PageVerdict verdict =
        DescribePage(tiff, entries, pages, doc, info->bmiHeader, accepted, page, tags);
    GlobalUnlock(doc.bitmapInfo);
    if (verdict != PageVerdict::Accepted) {
      ShowViewerMessage(VerdictMessage(verdict));
      return Outcome::Failed;
    }
    // Page 1's own total, else the first directory's that is not 0.
    if (known == 0 && tags.pageTotal != 0) known = ClampPageCount(tags.pageTotal);
    if (pages > known && known != 0) break;
    onPage(pages, doc, page);
  }
  if (pages == 0) {
    ShowViewerMessage(IDS_NOT_TIFF);
    return Outcome::Failed;
  }
  doc.pageCount = known != 0 ? known : static_cast<int16_t>(pages);
  return Outcome::Done;
}

int CountTiffPages(HFILE file) {
  TiffFile tiff(file);
  if (!tiff.ReadHeader()) return -1;
  DirectoryChain chain(tiff);
  std::vector<DirectoryEntry> entries;
  int count = 0;
  while (count < kMaxPageCount && chain.Next(&entries)) {
    for (const DirectoryEntry& entry : entries) {
      if (entry.tag != kTagPageNumber) continue;
      DWORD total = 0;
      if (entry.count >= 2 && !tiff.IntegerValue(entry, 1, total)) return count;
      // A total of 0 says the number of pages is not known.
      if (LOWORD(total) != 0) return ClampPageCount(LOWORD(total));
      break;
    }
    ++count;
  }
  return count;
}
