// Printing: printer device contexts, the print job and the printer escapes.
// A printer is named by three texts, as WIN.INI [devices] lists it: the
// driver (its file name without extension), the device and the port.
#pragma once

#include "win16/types.h"

// A device's settings as programs pass them to CreateDC and get them from
// the Print Setup dialog: the 68-byte record of the 16-bit system.
constexpr int CCHDEVICENAME = 32;

struct DEVMODE {
  char dmDeviceName[CCHDEVICENAME];
  UINT dmSpecVersion;
  UINT dmDriverVersion;
  UINT dmSize;         // of this record: 68
  UINT dmDriverExtra;  // bytes of the driver's own that follow it
  DWORD dmFields;      // which of the fields below are set (DM_*)
  int16_t dmOrientation;
  int16_t dmPaperSize;
  int16_t dmPaperLength;  // tenths of a millimetre
  int16_t dmPaperWidth;
  int16_t dmScale;
  int16_t dmCopies;
  int16_t dmDefaultSource;
  int16_t dmPrintQuality;  // dots per inch when positive
  int16_t dmColor;
  int16_t dmDuplex;
  int16_t dmYResolution;
  int16_t dmTTOption;
};
static_assert(sizeof(DEVMODE) == 68);
using LPDEVMODE = DEVMODE*;

constexpr UINT DM_SPECVERSION = 0x030A;

constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_SCALE = 0x00000010;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_COLOR = 0x00000800;
constexpr DWORD DM_DUPLEX = 0x00001000;
constexpr DWORD DM_YRESOLUTION = 0x00002000;
constexpr DWORD DM_TTOPTION = 0x00004000;

constexpr int16_t DMORIENT_PORTRAIT = 1;
constexpr int16_t DMORIENT_LANDSCAPE = 2;

constexpr int16_t DMPAPER_LETTER = 1;
constexpr int16_t DMPAPER_LEGAL = 5;
constexpr int16_t DMPAPER_A4 = 9;
constexpr int16_t DMPAPER_USER = 256;  // the size is in dmPaperLength and dmPaperWidth

constexpr int16_t DMBIN_UPPER = 1;
constexpr int16_t DMBIN_MANUAL = 4;
constexpr int16_t DMBIN_AUTO = 7;

constexpr int16_t DMRES_DRAFT = -1;
constexpr int16_t DMRES_LOW = -2;
constexpr int16_t DMRES_MEDIUM = -3;
constexpr int16_t DMRES_HIGH = -4;

constexpr int16_t DMCOLOR_MONOCHROME = 1;

// The document of a print job. cbSize is sizeof(DOCINFO), or 10, the
// record's size on the 16-bit system. A null output name sends the job to
// the printer's port; a file name sends it to that file.
struct DOCINFO {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
};
using LPDOCINFO = DOCINFO*;

// Called while a job spools; 0 cancels the job. The code is 0, or
// SP_OUTOFDISK while the spooler waits for room.
using ABORTPROC = BOOL(CALLBACK*)(HDC dc, int code);

// Results of the job calls and the job escapes. Positive means success.
constexpr int SP_NOTREPORTED = 0x4000;
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

// Printer escapes (Escape).
constexpr int NEWFRAME = 1;            // ends the page
constexpr int ABORTDOC = 2;            // drops the job
constexpr int NEXTBAND = 3;            // out: the RECT of the next band; empty ends the page
constexpr int QUERYESCSUPPORT = 8;     // in: an escape number; 1 when it is supported
constexpr int SETABORTPROC = 9;        // in: the ABORTPROC
constexpr int STARTDOC = 10;           // in: the document name, of the given length
constexpr int ENDDOC = 11;             // ends the job
constexpr int GETPHYSPAGESIZE = 12;    // out: the POINT size of the paper in device units
constexpr int GETPRINTINGOFFSET = 13;  // out: the POINT where the printable area starts
constexpr int GETSCALINGFACTOR = 14;   // out: a POINT of 0, 0: the device does no scaling

// 0 when the driver or the device is unknown. The DEVMODE, when given,
// overrides the device's own settings for this DC.
WIN16_API HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE FAR* init);
// A DC that answers GetDeviceCaps but prints nothing.
WIN16_API HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE FAR* init);

// The result of the escape; 0 when the device does not support it.
WIN16_API int Escape(HDC dc, int escape, int count, LPCSTR inData, void FAR* outData);

// A job id above 0, or an SP_ code.
WIN16_API int StartDoc(HDC dc, const DOCINFO FAR* info);
WIN16_API int StartPage(HDC dc);
WIN16_API int EndPage(HDC dc);
WIN16_API int EndDoc(HDC dc);
WIN16_API int AbortDoc(HDC dc);
WIN16_API int SetAbortProc(HDC dc, ABORTPROC proc);
