// Font choice, initialisation, drawing and coding of the header line.
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "export_guard.h"
#include "header_job.h"
#include "orvanta/host.h"
#include "row_coder.h"

namespace glyphon {
namespace {

constexpr int kTextLeft = 50;
constexpr int kFrameLeft = 100;
constexpr int kFrameRight = 1550;
constexpr LONG kFontFileOffset = 25;
constexpr DWORD kLicGrowth = 1024;
constexpr const char* kFontFile = "LINOFACE.FNT";

bool ReadFontFile(const char* path, LOGFONT& font) {
  LOGFONT read{};
  {
    const orvanta::DosFile file(_lopen(path, 0));
    if (!file.IsOpen()) return false;
    if (_llseek(file.Get(), kFontFileOffset, 0) != kFontFileOffset ||
        _lread(file.Get(), &read, sizeof read) != sizeof read)
      return false;
  }
  read.lfFaceName[LF_FACESIZE - 1] = '\0';
  font = read;
  return true;
}

// The library's own folder, as a DOS path.
std::string FontFileBesideLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FONTFUNC), &info) == 0 || info.dli_fname == nullptr)
    return {};
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  path = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  return orvanta::DosPathOf(path + "/" + kFontFile);
}

bool FindFontFile(LOGFONT& font) {
  if (ReadFontFile(kFontFile, font)) return true;
  if (!Job().fontFileBesideLibrary) return false;
  std::string beside = FontFileBesideLibrary();
  return !beside.empty() && ReadFontFile(beside.c_str(), font);
}

std::string FormatHeader(const HeaderJob& job) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  char time[16];
  // Two digits of the year: years since 1900 would print 2026 as 126 and
  // push the date out of its eight columns.
  const int year = local.tm_year % 100;
  if (job.french)
    wsprintf(date, "%02d/%02d/%02d", local.tm_mday, local.tm_mon + 1, year);
  else
    wsprintf(date, "%02d/%02d/%02d", year, local.tm_mon + 1, local.tm_mday);
  wsprintf(time, "%02d:%02d", local.tm_hour, local.tm_min);
  const char* format =
      job.french ? "       De : %-20s %-20s   Vers : %-20s %-20s   %8s  %5s  Page %02d/%02d"
                 : "       From : %-20s %-20s   To : %-20s %-20s   %8s  %5s  Page %02d/%02d";
  char text[512];
  wsprintf(text, format, job.senderName, job.senderNumber, job.recipientName, job.recipientNumber,
           date, time, static_cast<int>(job.pageNumber), static_cast<int>(job.pageCount));
  return text;
}

// Makes room for `bytes` more at the write position, two zero bytes after.
bool EnsureRoom(HeaderEncoder& e, DWORD bytes) {
  const DWORD needed = e.writePosition + bytes + 2;
  if (needed > 0xFFFF) return false;  // the length is a 16-bit value
  if (needed <= GlobalSize(e.licBuffer.Get())) return true;
  const DWORD size = (needed + kLicGrowth - 1) / kLicGrowth * kLicGrowth;
  e.lock.reset();
  const HGLOBAL grown = GlobalReAlloc(e.licBuffer.Get(), size, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (grown) {
    e.licBuffer.Release();  // it lives on as `grown`
    e.licBuffer.Reset(grown);
  }
  e.lock.emplace(e.licBuffer.Get());
  return grown != 0 && e.Lic() != nullptr;
}

}  // namespace

void EnumerateFonts(HWND window) {
  HeaderJob& job = Job();
  if (job.fontKnown || !job.enumerateFonts) return;
  const orvanta::WindowDc dc(window);
  EnumFonts(dc.Get(), nullptr, &FONTFUNC, 0);
}

bool Initialise(HWND window) {
  HeaderJob& job = Job();
  if (!job.fontKnown) {
    if (!FindFontFile(job.font)) return false;
    job.fontKnown = true;
  }
  // Built in place; a failure on the way resets it, which releases what
  // was taken in the order the fields give.
  Rendering& r = job.rendering.emplace();
  auto fail = [&] {
    job.rendering.reset();
    return false;
  };
  r.cellHeight = job.fine ? 28 : 14;
  HeaderEncoder& e = r.encoder;
  e.licBuffer.Reset(GlobalAlloc(GHND, std::max<DWORD>(job.initialLicBytes, 2)));
  if (!e.licBuffer) return fail();
  e.lock.emplace(e.licBuffer.Get());
  r.memoryDc.Reset(CreateCompatibleDC(orvanta::WindowDc(window).Get()));
  if (!r.memoryDc || !e.Lic()) return fail();

  LOGFONT font = job.font;
  font.lfHeight = static_cast<int16_t>(r.cellHeight);
  font.lfWidth = job.fine ? 11 : 12;
  r.font.Reset(CreateFontIndirect(&font));
  if (r.font) r.fontSelection.emplace(r.memoryDc.Get(), r.font.Get());
  TEXTMETRIC metrics{};
  GetTextMetrics(r.memoryDc.Get(), &metrics);
  r.lineHeight = metrics.tmHeight + metrics.tmExternalLeading;

  const int rows = r.cellHeight + 2;
  r.bitsBlock.Reset(GlobalAlloc(GHND, static_cast<DWORD>(rows) * kRowBytes));
  if (r.bitsBlock) r.bitsLock.emplace(r.bitsBlock.Get());
  if (BYTE* bits = r.Bits()) {
    std::memset(bits, 0xFF, static_cast<size_t>(rows) * kRowBytes);
    BITMAP description{0, kRowPixels, rows, kRowBytes, 1, 1, bits};
    r.bitmap.Reset(CreateBitmapIndirect(&description));
  }
  if (!r.bitmap || !r.font) return fail();
  r.bitmapSelection.emplace(r.memoryDc.Get(), r.bitmap.Get());
  e.rowsCoded = 0;
  return true;
}

void Render() {
  HeaderJob& job = Job();
  Rendering& r = *job.rendering;
  const HDC dc = r.memoryDc.Get();
  job.lastText = FormatHeader(job);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, OPAQUE);
  RECT area{kTextLeft, 0, kRowPixels, r.lineHeight};
  DrawText(dc, job.lastText.c_str(), -1, &area, DT_NOPREFIX | DT_WORDBREAK);

  // The frame, over the text: top, right, bottom, left.
  const int h = r.cellHeight;
  const int bottom = job.fine ? h - 1 : h;
  {
    const orvanta::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, RGB(0, 0, 0)));
    const orvanta::SelectedObject drawing(dc, pen.Get());
    MoveTo(dc, kFrameLeft, 0);
    LineTo(dc, kFrameRight, 0);
    MoveTo(dc, kFrameRight, 0);
    LineTo(dc, kFrameRight, h);
    MoveTo(dc, kFrameLeft, bottom);
    LineTo(dc, kFrameRight, bottom);
    MoveTo(dc, kFrameLeft, 0);
    LineTo(dc, kFrameLeft, h);
  }

  const int rows = h + 2;
  BYTE* bits = r.Bits();
  GetBitmapBits(r.bitmap.Get(), static_cast<LONG>(rows) * kRowBytes, bits);
  r.encoder.nextRow = 0;
  const int coded = std::clamp(r.lineHeight, 0, rows);
  job.lastRows.rows = coded;
  job.lastRows.bits.assign(bits, bits + static_cast<size_t>(coded) * kRowBytes);
}

bool EncodeRow() {
  HeaderJob& job = Job();
  Rendering& r = *job.rendering;
  HeaderEncoder& e = r.encoder;
  const int rowsToCode = std::min(r.lineHeight, r.cellHeight + 2);
  if (e.rowsCoded >= rowsToCode) return false;
  BYTE row[kRowBytes];
  std::memcpy(row, r.Bits() + static_cast<size_t>(e.nextRow) * kRowBytes, kRowBytes);
  std::vector<uint8_t> coded;
  CodeRow(row, coded);
  // A header whose lines would not fit ends with the lines that did.
  if (!EnsureRoom(e, static_cast<DWORD>(coded.size()))) return false;
  std::memcpy(e.Lic() + e.writePosition, coded.data(), coded.size());
  e.writePosition += static_cast<DWORD>(coded.size());
  ++e.rowsCoded;
  ++e.nextRow;
  return e.rowsCoded < rowsToCode;
}

void Finish() {
  HeaderJob& job = Job();
  Rendering& r = *job.rendering;
  HeaderEncoder& e = r.encoder;
  if (BYTE* lic = e.Lic()) {
    lic[e.writePosition] = 0;
    lic[e.writePosition + 1] = 0;
  }
  r.ReleaseBitmapAndFont();
  e.lock.reset();
  job.licBuffer = e.licBuffer.Release();  // the result, until FREELICBUFFER
  job.licLength = static_cast<WORD>(e.writePosition + 2);
  job.rendering.reset();  // the memory DC, then the bitmap's bits
}

void Abort() {
  HeaderJob& job = Job();
  Rendering& r = *job.rendering;
  r.ReleaseBitmapAndFont();
  r.encoder.lock.reset();
  r.encoder.licBuffer.Reset();  // no result remains
  job.rendering.reset();        // the memory DC, then the bitmap's bits
}

}  // namespace glyphon

// Takes the first installed font whose face name holds COURIER NEW, in
// any case; 0 stops the enumeration.
int FONTFUNC(const LOGFONT FAR* font, const TEXTMETRIC FAR*, int, LPARAM) {
  return glyphon::Guarded("FONTFUNC", 0, [&] {
    char face[LF_FACESIZE + 1] = {};
    for (int i = 0; i < LF_FACESIZE && font->lfFaceName[i] != '\0'; ++i) {
      const char c = font->lfFaceName[i];
      face[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (std::strstr(face, "COURIER NEW") == nullptr) return 1;
    glyphon::HeaderJob& job = glyphon::Job();
    job.font = *font;
    job.fontKnown = true;
    return 0;
  });
}
