// LZEXPAND: reading and copying files compressed in the SZDD form, with
// files that are not compressed passing through unchanged.
#pragma once

#include "win16/kernel.h"
#include "win16/types.h"

// Results of the LZ functions; every one is negative.
constexpr int LZERROR_BADINHANDLE = -1;
constexpr int LZERROR_BADOUTHANDLE = -2;
constexpr int LZERROR_READ = -3;  // a read failed, or the compressed data is corrupt or cut short
constexpr int LZERROR_WRITE = -4;
constexpr int LZERROR_GLOBALLOC = -5;
constexpr int LZERROR_GLOBLOCK = -6;
constexpr int LZERROR_BADVALUE = -7;
constexpr int LZERROR_UNKNOWNALG = -8;

// Prepares the buffers CopyLZFile uses for a run of copies: 1, or
// LZERROR_GLOBALLOC. Calls nest; LZDone ends one.
WIN16_API int LZStart();
WIN16_API void LZDone();

// OpenFile with every mode it has. A file opened for reading that is
// compressed comes back as an LZ handle that reads the expanded data; one
// that is not comes back as its DOS handle. A name to read that does not
// exist is tried again as its compressed name: "SETUP.EXE" as "SETUP.EX_",
// "TRAMOLI.H" as "TRAMOLI.H_", "README" as "README._". Negative on failure
// (HFILE_ERROR from OpenFile, or an LZERROR_ code from LZInit).
WIN16_API HFILE LZOpenFile(LPCSTR fileName, OFSTRUCT FAR* info, UINT style);

// An LZ handle for an open DOS file that is compressed, the same handle for
// one that is not (positioned at its start), or an LZERROR_ code. LZClose
// closes the DOS file with the LZ handle.
WIN16_API HFILE LZInit(HFILE source);

// The position in the expanded data after the move (origin 0 start, 1
// current, 2 end), or LZERROR_BADVALUE for a position outside the data.
WIN16_API LONG LZSeek(HFILE file, LONG offset, int origin);

// Bytes read of the expanded data (0 at its end), or an LZERROR_ code.
WIN16_API int LZRead(HFILE file, void FAR* buffer, int bytes);

// Closes an LZ handle or a DOS handle.
WIN16_API void LZClose(HFILE file);

// Writes the whole expanded source (an LZ handle, or a DOS handle whose file
// may be compressed) to the target's current position: the expanded size,
// or an LZERROR_ code. A failed copy leaves no partial output: a target
// created by LZOpenFile (known by its handle until LZClose) is deleted,
// any other is cut back to where the copy began.
WIN16_API LONG CopyLZFile(HFILE source, HFILE target);
// CopyLZFile between LZStart and LZDone.
WIN16_API LONG LZCopy(HFILE source, HFILE target);

// The name a compressed file had before compression, as its header records
// it (the last character of a name ending in '_'); the file's own name when
// it is not compressed. `expandedName` needs as many bytes as `fileName`.
// 1, or LZERROR_BADINHANDLE when the file cannot be opened.
WIN16_API int GetExpandedName(LPCSTR fileName, LPSTR expandedName);
