// The library's single conversion job: what the caller asked for, the
// result it is handed, and the rendering state that exists only while a
// conversion runs.
#pragma once

#include <optional>
#include <string>

#include "glyphon/glyphon.h"
#include "glyphon/inspection.h"

namespace glyphon {

constexpr int kRecipientFieldChars = 20;  // recipient texts, columns
constexpr int kSenderFieldBytes = 20;     // sender texts, bytes with the zero

struct HeaderEncoder {
  HGLOBAL licBuffer = 0;
  BYTE* lic = nullptr;  // locked while encoding
  DWORD writePosition = 0;
  int rowsCoded = 0;
  int nextRow = 0;
};

struct Rendering {
  HDC memoryDc = 0;
  HFONT font = 0;
  HGDIOBJ previousFont = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ previousBitmap = 0;
  HGLOBAL bitsBlock = 0;
  BYTE* bits = nullptr;
  int cellHeight = 0;  // rows of the text cell: 14, or 28 in fine resolution
  int lineHeight = 0;  // the font's height and leading: the rows that are coded
  HeaderEncoder encoder;
};

struct HeaderJob {
  bool busy = false;
  bool aborted = false;  // the running conversion was aborted: no more steps
  HWND hiddenWindow = 0;
  HWND parentWindow = 0;
  GlyphonCallback callback = nullptr;
  WORD pageNumber = 0;
  WORD pageCount = 0;
  WORD fine = 0;
  char recipientNumber[kRecipientFieldChars + 1] = {};
  char recipientName[kRecipientFieldChars + 1] = {};
  char senderName[kSenderFieldBytes] = {};
  char senderNumber[kSenderFieldBytes] = {};
  bool french = false;
  LOGFONT font = {};
  bool fontKnown = false;
  bool enumerateFonts = true;
  bool fontFileBesideLibrary = true;
  DWORD initialLicBytes = 3072;
  HGLOBAL licBuffer = 0;
  WORD licLength = 0;
  std::optional<Rendering> rendering;
  HINSTANCE instance = 0;
  bool classRegistered = false;
  inspection::RenderedRows lastRows;
  std::string lastText;
};

HeaderJob& Job();

// The steps; each returns whether a successor step should follow.
void EnumerateFonts(HWND window);
bool Initialise(HWND window);  // false on failure, nothing left allocated
void Render();
bool EncodeRow();  // true while rows remain
void Finish();
void Abort();

}  // namespace glyphon
