// The library's single conversion job: what the caller asked for, the
// result it is handed, and the rendering state that exists only while a
// conversion runs.
#pragma once

#include <optional>
#include <string>

#include "glyphon/glyphon.h"
#include "glyphon/inspection.h"
#include "orvanta/scoped.h"

namespace glyphon {

constexpr char kClassName[] = "GLYPHON";  // the hidden window's class, and its menu name
constexpr int kRecipientFieldChars = 20;  // recipient texts, columns
constexpr int kSenderFieldBytes = 20;     // sender texts, bytes with the zero

// The LicBuffer being coded, locked while encoding, and where the coder is.
struct HeaderEncoder {
  orvanta::GlobalBlock licBuffer;
  std::optional<orvanta::GlobalLockGuard<BYTE>> lock;  // unlocked before the block goes
  DWORD writePosition = 0;
  int rowsCoded = 0;
  int nextRow = 0;

  BYTE* Lic() const { return lock ? lock->Get() : nullptr; }
};

// What exists only while a conversion runs. Fields go in the reverse of
// their order: the LicBuffer of a conversion that fails to start first,
// then the bitmap and the font out of the memory DC and deleted, the DC,
// and the bitmap's bits last.
struct Rendering {
  orvanta::GlobalBlock bitsBlock;  // the header bitmap's bits, rows top first
  std::optional<orvanta::GlobalLockGuard<BYTE>> bitsLock;
  orvanta::OwnedDc memoryDc;
  orvanta::GdiObject<HFONT> font;
  orvanta::GdiObject<HBITMAP> bitmap;
  std::optional<orvanta::SelectedObject> fontSelection;
  std::optional<orvanta::SelectedObject> bitmapSelection;
  int cellHeight = 0;  // rows of the text cell: 14, or 28 in fine resolution
  int lineHeight = 0;  // the font's height and leading: the rows that are coded
  HeaderEncoder encoder;

  BYTE* Bits() const { return bitsLock ? bitsLock->Get() : nullptr; }
  // Takes the bitmap and the font out of the memory DC and deletes them.
  void ReleaseBitmapAndFont() {
    bitmapSelection.reset();
    fontSelection.reset();
    bitmap.Reset();
    font.Reset();
  }
};

struct HeaderJob {
  // For the library's lifetime.
  HINSTANCE instance = 0;
  bool classRegistered = false;
  bool french = false;  // WIN.INI names France: French words, day/month/year dates
  LOGFONT font = {};    // the header's font description, kept once known
  bool fontKnown = false;

  // The conversion: from GLYPHON until its hidden window is closed.
  bool busy = false;
  bool aborted = false;  // the running conversion was aborted: no more steps
  HWND hiddenWindow = 0;
  HWND parentWindow = 0;
  GlyphonCallback callback = nullptr;
  WORD pageNumber = 0;
  WORD pageCount = 0;
  WORD fine = 0;
  // Kept from one conversion to the next when the caller passes none.
  char recipientNumber[kRecipientFieldChars + 1] = {};
  char recipientName[kRecipientFieldChars + 1] = {};
  char senderName[kSenderFieldBytes] = {};
  char senderNumber[kSenderFieldBytes] = {};
  std::optional<Rendering> rendering;

  // The result: the caller's to read, the library's to free (FREELICBUFFER).
  HGLOBAL licBuffer = 0;
  WORD licLength = 0;

  // What the tests and the host change and look at (inspection.h).
  bool enumerateFonts = true;
  bool fontFileBesideLibrary = true;
  DWORD initialLicBytes = 3072;
  inspection::RenderedRows lastRows;
  std::string lastText;
};

HeaderJob& Job();

// A conversion has its rendering state and was not aborted.
inline bool Running(const HeaderJob& job) { return job.rendering.has_value() && !job.aborted; }

// The steps; each returns whether a successor step should follow.
void EnumerateFonts(HWND window);
bool Initialise(HWND window);  // false on failure, nothing left allocated
void Render();
bool EncodeRow();  // true while rows remain
void Finish();
void Abort();

}  // namespace glyphon
