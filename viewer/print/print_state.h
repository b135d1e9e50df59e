// What a print job keeps while it runs: the request the PRINT dialog
// fills, the page being decoded for the printer, the progress dialog and
// the cancel flag it shares with the job, and the job's copy of the
// document.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/decode/fax_document.h"
#include "win16/win16.h"

// The pages a job prints, or that the dialog was cancelled.
enum class PrintRange : int16_t { AllPages = 0, CurrentPage = 1, PageRange = 2, Cancelled = 3 };

// What the PRINT dialog (or the command line) asks of the job. The three
// scaling modes are (quick, stretch): Quick Print (1, 0), enlarge and
// preserve scale (0, 0), enlarge and stretch to fit the page (0, 1).
struct PrintRequest {
  PrintRange range = PrintRange::AllPages;
  int16_t firstPage = 0;  // from 1
  int16_t lastPage = 0;
  int16_t stretch = 0;
  int16_t quick = 1;
  int16_t fitCase = 0;  // written by the job for each page: a FitCase
};

// The page a range job decodes, as its line sink PRINTTIFFLINE writes it.
struct PrintPageContext {
  HDC printerDC = 0;
  HDC memoryDC = 0;  // holds the page image
  HBITMAP pageImage = 0;
  const BITMAPINFO* info = nullptr;  // the page's header and two colours
  LONG width = 0;
  LONG height = 0;  // rows; twice the coded lines at standard resolution
  int16_t highResolution = 0;
  WORD lastLine = 0;  // the number of the last line the sink received
};

constexpr int kProgressWordSize = 21;  // 20 characters and the end

struct PrintJobState {
  // The second record of the document's layout: pages decoded for the
  // printer are read into it, never into the document on display.
  ::FaxDocument printCopy;
  ::PrintPageContext PrintPageContext;
  // The document the running job prints from (the one on display, or the
  // file named on a command line).
  const FaxDocument* document = nullptr;
  bool running = false;
  // The request PRINTDLGPROC fills, while the dialog runs.
  PrintRequest* dialogRequest = nullptr;
  // Set by the progress dialog's Cancel, or by the job when the printer
  // reports that the user stopped it.
  bool cancelFlag = false;
  HWND progressDialog = 0;  // 0 when there is none
  bool loadingPhase = false;
  bool preparingPhase = false;
  bool wordsLoaded = false;
  char loadingWord[kProgressWordSize] = {};
  char preparingWord[kProgressWordSize] = {};
  char printingWord[kProgressWordSize] = {};
  // Commands, closes and quits that arrived for the main window while the
  // job ran: they are posted again when it ends, so that nothing changes
  // the document or starts another job under it.
  std::vector<MSG> heldBack;
};
