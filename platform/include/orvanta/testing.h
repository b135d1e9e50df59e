// Hooks for tests: injected failures, and what the layer would have shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "orvanta/api.h"
#include "win16/types.h"

namespace orvanta::testing {

enum class Fault {
  GlobalAlloc,  // GlobalAlloc and GlobalReAlloc growing a block
  GlobalReAlloc,
  GlobalLock,
  LocalAlloc,  // LocalAlloc and LocalReAlloc growing a block
  LocalLock,
  FileOpen,  // _lopen, _lcreat, OpenFile
  FileRead,
  FileWrite,
  CreateDC,      // CreateCompatibleDC
  CreateBitmap,  // every bitmap creation
};

// The call of that kind after the next `skip` calls fails, and so do the
// `count` - 1 calls after it.
ORVANTA_API void InjectFault(Fault kind, int skip = 0, int count = 1);
ORVANTA_API void ClearFaults();

// Caps global memory: allocations beyond it fail and GlobalCompact reports
// no more than what is left. 0 removes the cap (ORVANTA_GLOBAL_LIMIT sets it
// at start, in bytes).
ORVANTA_API void SetGlobalMemoryLimit(DWORD bytes);

struct MessageBoxRecord {
  HWND owner;
  std::string text;     // Windows-1252 bytes
  std::string caption;  // empty for a null caption
  bool nullCaption;
  UINT style;
};
ORVANTA_API std::vector<MessageBoxRecord> MessageBoxes();
ORVANTA_API std::vector<UINT> Beeps();
ORVANTA_API void ClearRecords();

// Answers the next message boxes (IDOK, IDYES ...) in order; without an
// answer queued a box returns its first button's id.
ORVANTA_API void QueueMessageBoxAnswer(int answer);

// NOTEPAD.EXE and WRITE.EXE started in a headless session open nothing on
// the host; what they were asked to open is noted instead.
struct ProgramStartRecord {
  std::string program;                 // "NOTEPAD.EXE"
  std::vector<std::string> arguments;  // the command line's other words
};
ORVANTA_API std::vector<ProgramStartRecord> StartedPrograms();
ORVANTA_API void ClearStartedPrograms();

// Counts of live objects, to find leaks in tests.
ORVANTA_API int LiveGlobalBlocks();
ORVANTA_API int LiveGdiObjects();
ORVANTA_API int OpenFileCount();
// How many reads of host files the DOS file handles made (system calls).
ORVANTA_API long FileReadCount();
// How many times the session read a host folder's entries (to find a name
// without regard to case).
ORVANTA_API long FolderReadCount();

// Sets a DC's system clip (what the windowing layer does for a window's
// visible or update region) to the union of device rectangles; null
// removes it. False for a stale DC.
ORVANTA_API bool SetSystemClip(HDC dc, const std::vector<RECT>* rects);

// The windowing layer. The idle hook runs whenever GetMessage or WaitMessage
// finds nothing to deliver and would wait; it may post or inject input and
// returns false when it has nothing more to give. When the queue stays
// empty and nothing can arrive, the no-input handler runs (by default it
// writes "no input left: ending the session" on stderr and posts WM_QUIT).
ORVANTA_API void SetIdleHook(std::function<bool()> hook);
ORVANTA_API void SetNoInputHandler(std::function<void()> handler);
// Destroys every window, empties the queue, releases capture, focus and the
// clipboard and unregisters every class: a fresh windowing session.
ORVANTA_API void ResetWindowing();
// Called whenever the clipboard's content changes (for a host clipboard).
ORVANTA_API void SetClipboardChangeHook(std::function<void()> hook);

// Reads ORVANTA_DEBUG again (the layer reads it once, at its first report)
// and forgets which places the debug trace has reported.
ORVANTA_API void ReadDebugSetting();

}  // namespace orvanta::testing
