// Save As: a byte-for-byte copy of the open fax file under a new name,
// which then becomes the open file.
#pragma once

#include "viewer/decode/fax_document.h"
#include "viewer/outcome.h"

// Largest copy buffer tried when the whole file cannot be had in memory,
// the step by which it shrinks, and the smallest one tried. A buffer is
// used in chunks one step smaller than itself.
constexpr DWORD kCopyBufferLargest = 0x7C00;
constexpr DWORD kCopyBufferStep = 1024;
constexpr DWORD kCopyBufferSmallest = 2048;

// Asks for the new name and copies the file there. Failed only when the
// file's kind cannot be saved or the copy failed; a cancelled dialog is Done.
Outcome SaveAs(HWND mainWindow, FaxDocument& document);

// Copies `source` to `target` byte for byte, showing its own messages. A
// target that is the source itself is left as it is; an existing one is
// replaced only by a whole copy, and stays as it was when the copy fails.
Outcome CopyFaxFile(LPCSTR source, LPCSTR target);
