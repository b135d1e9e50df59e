// Font choice, initialisation, drawing and coding of the header line.
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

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
  HFILE file = _lopen(path, 0);
  if (file == HFILE_ERROR) return false;
  LOGFONT read{};
  bool ok = _llseek(file, kFontFileOffset, 0) == kFontFileOffset &&
            _lread(file, &read, sizeof read) == sizeof read;
  _lclose(file);
  if (!ok) return false;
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

void ReleaseRendering(Rendering& r) {
  if (r.memoryDc) {
    if (r.previousBitmap) SelectObject(r.memoryDc, r.previousBitmap);
    if (r.previousFont) SelectObject(r.memoryDc, r.previousFont);
  }
  if (r.bitmap) DeleteObject(r.bitmap);
  if (r.font) DeleteObject(r.font);
  if (r.memoryDc) DeleteDC(r.memoryDc);
  if (r.bitsBlock) {
    GlobalUnlock(r.bitsBlock);
    GlobalFree(r.bitsBlock);
  }
  r = Rendering{};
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
  if (needed <= GlobalSize(e.licBuffer)) return true;
  const DWORD size = (needed + kLicGrowth - 1) / kLicGrowth * kLicGrowth;
  GlobalUnlock(e.licBuffer);
  e.lic = nullptr;
  HGLOBAL grown = GlobalReAlloc(e.licBuffer, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (grown) e.licBuffer = grown;
  e.lic = static_cast<BYTE*>(GlobalLock(e.licBuffer));
  return grown != 0 && e.lic != nullptr;
}

}  // namespace

void EnumerateFonts(HWND window) {
  HeaderJob& job = Job();
  if (job.fontKnown || !job.enumerateFonts) return;
  HDC dc = GetDC(window);
  EnumFonts(dc, nullptr, &FONTFUNC, 0);
  ReleaseDC(window, dc);
}

bool Initialise(HWND window) {
  HeaderJob& job = Job();
  if (!job.fontKnown) {
    if (!FindFontFile(job.font)) return false;
    job.fontKnown = true;
  }
  Rendering r;
  r.cellHeight = job.fine ? 28 : 14;
  HeaderEncoder& e = r.encoder;
  e.licBuffer = GlobalAlloc(GHND, std::max<DWORD>(job.initialLicBytes, 2));
  if (!e.licBuffer) return false;
  e.lic = static_cast<BYTE*>(GlobalLock(e.licBuffer));
  auto freeLic = [&] {
    GlobalUnlock(e.licBuffer);
    GlobalFree(e.licBuffer);
  };
  HDC windowDc = GetDC(window);
  r.memoryDc = CreateCompatibleDC(windowDc);
  ReleaseDC(window, windowDc);
  if (!r.memoryDc || !e.lic) {
    freeLic();
    ReleaseRendering(r);
    return false;
  }
  LOGFONT font = job.font;
  font.lfHeight = static_cast<int16_t>(r.cellHeight);
  font.lfWidth = job.fine ? 11 : 12;
  r.font = CreateFontIndirect(&font);
  if (r.font) r.previousFont = SelectObject(r.memoryDc, r.font);
  TEXTMETRIC metrics{};
  GetTextMetrics(r.memoryDc, &metrics);
  r.lineHeight = metrics.tmHeight + metrics.tmExternalLeading;

  const int rows = r.cellHeight + 2;
  r.bitsBlock = GlobalAlloc(GHND, static_cast<DWORD>(rows) * kRowBytes);
  if (r.bitsBlock) r.bits = static_cast<BYTE*>(GlobalLock(r.bitsBlock));
  if (r.bits) {
    std::memset(r.bits, 0xFF, static_cast<size_t>(rows) * kRowBytes);
    BITMAP description{0, kRowPixels, rows, kRowBytes, 1, 1, r.bits};
    r.bitmap = CreateBitmapIndirect(&description);
  }
  if (!r.bitmap || !r.font) {
    freeLic();
    ReleaseRendering(r);
    return false;
  }
  r.previousBitmap = SelectObject(r.memoryDc, r.bitmap);
  e.rowsCoded = 0;
  job.rendering = r;
  return true;
}

void Render() {
  HeaderJob& job = Job();
  Rendering& r = *job.rendering;
  job.lastText = FormatHeader(job);
  SetTextColor(r.memoryDc, RGB(0, 0, 0));
  SetBkColor(r.memoryDc, RGB(255, 255, 255));
  SetBkMode(r.memoryDc, OPAQUE);
  RECT area{kTextLeft, 0, kRowPixels, r.lineHeight};
  DrawText(r.memoryDc, job.lastText.c_str(), -1, &area, DT_NOPREFIX | DT_WORDBREAK);

  const int h = r.cellHeight;
  const int bottom = job.fine ? h - 1 : h;
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HGDIOBJ previousPen = SelectObject(r.memoryDc, pen);
  MoveTo(r.memoryDc, kFrameLeft, 0);
  LineTo(r.memoryDc, kFrameRight, 0);
  MoveTo(r.memoryDc, kFrameRight, 0);
  LineTo(r.memoryDc, kFrameRight, h);
  MoveTo(r.memoryDc, kFrameLeft, bottom);
  LineTo(r.memoryDc, kFrameRight, bottom);
  MoveTo(r.memoryDc, kFrameLeft, 0);
  LineTo(r.memoryDc, kFrameLeft, h);
  SelectObject(r.memoryDc, previousPen);
  DeleteObject(pen);

  const int rows = h + 2;
  GetBitmapBits(r.bitmap, static_cast<LONG>(rows) * kRowBytes, r.bits);
  r.encoder.nextRow = 0;
  const int coded = std::clamp(r.lineHeight, 0, rows);
  job.lastRows.rows = coded;
  job.lastRows.bits.assign(r.bits, r.bits + static_cast<size_t>(coded) * kRowBytes);
}

bool EncodeRow() {
  HeaderJob& job = Job();
  Rendering& r = *job.rendering;
  HeaderEncoder& e = r.encoder;
  const int rowsToCode = std::min(r.lineHeight, r.cellHeight + 2);
  if (e.rowsCoded >= rowsToCode) return false;
  BYTE row[kRowBytes];
  std::memcpy(row, r.bits + static_cast<size_t>(e.nextRow) * kRowBytes, kRowBytes);
  std::vector<uint8_t> coded;
  CodeRow(row, coded);
  // A header whose lines would not fit ends with the lines that did.
  if (!EnsureRoom(e, static_cast<DWORD>(coded.size()))) return false;
  std::memcpy(e.lic + e.writePosition, coded.data(), coded.size());
  e.writePosition += static_cast<DWORD>(coded.size());
  ++e.rowsCoded;
  ++e.nextRow;
  return e.rowsCoded < rowsToCode;
}

void Finish() {
  HeaderJob& job = Job();
  Rendering& r = *job.rendering;
  HeaderEncoder& e = r.encoder;
  if (e.lic) {
    e.lic[e.writePosition] = 0;
    e.lic[e.writePosition + 1] = 0;
    GlobalUnlock(e.licBuffer);
  }
  job.licBuffer = e.licBuffer;
  job.licLength = static_cast<WORD>(e.writePosition + 2);
  ReleaseRendering(r);
  job.rendering.reset();
}

void Abort() {
  HeaderJob& job = Job();
  Rendering& r = *job.rendering;
  if (r.encoder.licBuffer) {
    GlobalUnlock(r.encoder.licBuffer);
    GlobalFree(r.encoder.licBuffer);
  }
  ReleaseRendering(r);
  job.rendering.reset();
}

}  // namespace glyphon
