// What the KERNEL gave the programs: global and local memory, DOS files,
// profiles, drives and directories, modules.
#pragma once

#include <cstdarg>

#include "win16/types.h"

// ---- Global memory -------------------------------------------------------
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_NOT_BANKED = 0x1000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_NOTIFY = 0x4000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// GlobalFlags: the low byte is the lock count.
constexpr UINT GMEM_DISCARDED = 0x4000;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;

WIN16_API HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
WIN16_API HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
WIN16_API HGLOBAL GlobalFree(HGLOBAL mem);  // 0 on success, mem on failure
WIN16_API void FAR* GlobalLock(HGLOBAL mem);
WIN16_API BOOL GlobalUnlock(HGLOBAL mem);  // non-zero while still locked
WIN16_API UINT GlobalFlags(HGLOBAL mem);
WIN16_API DWORD GlobalSize(HGLOBAL mem);  // 0 for an invalid handle
WIN16_API DWORD GlobalCompact(DWORD minFree);
WIN16_API HGLOBAL GlobalHandle(LPCVOID lockedPointer);

// ---- Local memory --------------------------------------------------------
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_NOCOMPACT = 0x0010;
constexpr UINT LMEM_NODISCARD = 0x0020;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LMEM_MODIFY = 0x0080;
constexpr UINT LMEM_DISCARDABLE = 0x0F00;
constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// LocalFlags: the low byte is the lock count.
constexpr UINT LMEM_DISCARDED = 0x4000;
constexpr UINT LMEM_LOCKCOUNT = 0x00FF;

WIN16_API HLOCAL LocalAlloc(UINT flags, UINT bytes);
WIN16_API HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
WIN16_API HLOCAL LocalFree(HLOCAL mem);
WIN16_API void NEAR* LocalLock(HLOCAL mem);
WIN16_API BOOL LocalUnlock(HLOCAL mem);
WIN16_API UINT LocalFlags(HLOCAL mem);
WIN16_API UINT LocalSize(HLOCAL mem);
WIN16_API UINT LocalCompact(UINT minFree);

// Free global memory the layer would still grant, in bytes.
WIN16_API DWORD GetFreeSpace(UINT flags);

// ---- Files ---------------------------------------------------------------
constexpr int READ = 0;
constexpr int WRITE = 1;
constexpr int READ_WRITE = 2;

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_COMPAT = 0x0000;
constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_SHARE_DENY_READ = 0x0030;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_VERIFY = 0x0400;
constexpr UINT OF_CANCEL = 0x0800;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_PROMPT = 0x2000;
constexpr UINT OF_EXIST = 0x4000;
constexpr UINT OF_REOPEN = 0x8000;

constexpr int OFS_MAXPATHNAME = 128;

struct OFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  UINT nErrCode;                     // DOS error code of a failed call
  BYTE reserved[4];                  // the file's DOS time and date, for OF_VERIFY
  char szPathName[OFS_MAXPATHNAME];  // the file's full DOS path
};
using LPOFSTRUCT = OFSTRUCT*;

// DOS error codes placed in OFSTRUCT::nErrCode and reported by _mkdir.
constexpr UINT DOSERR_FILE_NOT_FOUND = 2;
constexpr UINT DOSERR_PATH_NOT_FOUND = 3;
constexpr UINT DOSERR_TOO_MANY_OPEN_FILES = 4;
constexpr UINT DOSERR_ACCESS_DENIED = 5;
constexpr UINT DOSERR_INVALID_HANDLE = 6;
constexpr UINT DOSERR_INVALID_ACCESS = 12;
constexpr UINT DOSERR_INVALID_DRIVE = 15;
constexpr UINT DOSERR_NOT_SAME_DEVICE = 17;
constexpr UINT DOSERR_WRITE_FAULT = 29;
constexpr UINT DOSERR_READ_FAULT = 30;
constexpr UINT DOSERR_FILE_EXISTS = 80;

WIN16_API HFILE _lopen(LPCSTR path, int readWrite);
WIN16_API HFILE _lcreat(LPCSTR path, int attribute);
WIN16_API UINT _lread(HFILE file, void FAR* buffer, UINT bytes);  // HFILE_ERROR (as UINT) on error
WIN16_API UINT _lwrite(HFILE file, const void FAR* buffer, UINT bytes);
WIN16_API long _hread(HFILE file, void FAR* buffer, long bytes);  // -1 on error
WIN16_API long _hwrite(HFILE file, const void FAR* buffer, long bytes);
WIN16_API LONG _llseek(HFILE file, LONG offset, int origin);  // -1 on error
WIN16_API HFILE _lclose(HFILE file);                          // 0, or HFILE_ERROR
// OpenFile: OF_READ, OF_WRITE, OF_READWRITE open; OF_CREATE makes or
// empties the file; OF_EXIST opens and closes again, the handle number
// being the answer; OF_DELETE removes the file; OF_PARSE only fills in the
// full path; OF_REOPEN takes the path from szPathName; OF_VERIFY (with
// OF_REOPEN) fails when the file's date and time differ from those kept in
// `reserved` when it was opened before. A bare name opened for reading is
// looked for in the current, Windows and System directories. OF_SHARE_*
// modes are accepted, not enforced (host files are shared as the host
// shares them); OF_PROMPT and OF_CANCEL show no dialog (there is no disk
// to insert): the call fails as without them.
WIN16_API HFILE OpenFile(LPCSTR path, OFSTRUCT FAR* info, UINT style);

// Temporary files: GetTempFileName makes ~PPPUUUU.TMP in the temporary
// directory (C:\TEMP) and creates it when unique is 0. TF_FORCEDRIVE takes
// the root of the drive letter given.
constexpr BYTE TF_FORCEDRIVE = 0x80;
WIN16_API int GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName);
WIN16_API BYTE GetTempDrive(char driveLetter);

// ---- Directories and drives ---------------------------------------------
// Directory functions of the C runtime: 0 on success, -1 on failure with
// errno and the DOS error code from GetLastDosError. _mkdir tells a
// missing parent (ENOENT, DOSERR_PATH_NOT_FOUND) from a name that exists
// (EEXIST, DOSERR_ACCESS_DENIED) and from a refusal (EACCES,
// DOSERR_ACCESS_DENIED); the others give ENOENT for what is not found and
// EACCES for a refusal.
WIN16_API int _mkdir(LPCSTR path);
WIN16_API int _rmdir(LPCSTR path);
WIN16_API int _chdir(LPCSTR path);
// The current directory of the current drive, or of a drive (1 = A:, 0 =
// the current one): "C:\FAXES". A null buffer gets one of malloc's, of
// `size` bytes or more; too small a buffer gives null and ERANGE, a drive
// that does not exist null and EACCES.
WIN16_API LPSTR _getcwd(LPSTR buffer, int size);
WIN16_API LPSTR _getdcwd(int drive, LPSTR buffer, int size);
WIN16_API int _getdrive();          // 1 = A:
WIN16_API int _chdrive(int drive);  // 1 = A:; 0 on success
WIN16_API int _unlink(LPCSTR path);
WIN16_API int _rename(LPCSTR oldPath, LPCSTR newPath);
WIN16_API int _access(LPCSTR path, int mode);  // 0 when it exists (mode 0) or may be written (2)
WIN16_API UINT GetLastDosError();

struct diskfree_t {
  unsigned total_clusters;
  unsigned avail_clusters;
  unsigned sectors_per_cluster;
  unsigned bytes_per_sector;
};
// drive: 0 = current, 1 = A:. 0 on success.
WIN16_API unsigned _dos_getdiskfree(unsigned drive, diskfree_t* info);

constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
WIN16_API UINT GetDriveType(int driveNumber);  // 0 = A:; 0 when the drive does not exist
WIN16_API UINT GetWindowsDirectory(LPSTR buffer, UINT size);
WIN16_API UINT GetSystemDirectory(LPSTR buffer, UINT size);

// ---- Profiles ------------------------------------------------------------
WIN16_API int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                               int size);
WIN16_API UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
WIN16_API BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR text);
WIN16_API int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                                      int size, LPCSTR fileName);
WIN16_API UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
WIN16_API BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR fileName);

// ---- Modules, procedure instances, misc ---------------------------------
WIN16_API HMODULE GetModuleHandle(LPCSTR moduleName);
// How many tasks run the module (1 for a program that is not a task).
WIN16_API int GetModuleUsage(HINSTANCE instance);
WIN16_API FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
WIN16_API void FreeProcInstance(FARPROC proc);
// Starts a program by its DOS name; > 31 when it started, otherwise 0 (out
// of memory), 2 (file not found), 3 (path not found) or 11 (not a program).
WIN16_API UINT WinExec(LPCSTR commandLine, UINT show);
WIN16_API DWORD GetTickCount();

// ---- Tasks -----------------------------------------------------------------
WIN16_API HTASK GetCurrentTask();
WIN16_API BOOL IsTask(HTASK task);
// Lets the other tasks that have something to do run first.
WIN16_API void Yield();
WIN16_API DWORD GetCurrentTime();

// ---- Strings (Windows-1252) ---------------------------------------------
WIN16_API int lstrlen(LPCSTR text);
WIN16_API LPSTR lstrcpy(LPSTR dest, LPCSTR src);
WIN16_API LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size);
WIN16_API LPSTR lstrcat(LPSTR dest, LPCSTR src);
WIN16_API int lstrcmp(LPCSTR a, LPCSTR b);
WIN16_API int lstrcmpi(LPCSTR a, LPCSTR b);
WIN16_API LPSTR AnsiUpper(LPSTR text);
WIN16_API LPSTR AnsiLower(LPSTR text);
WIN16_API int wsprintf(LPSTR out, LPCSTR format, ...);
WIN16_API int wvsprintf(LPSTR out, LPCSTR format, va_list args);
