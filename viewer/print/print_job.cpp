// The print job: the page on display, or pages decoded again from the
// file, prepared whole in a bitmap at the printer's resolution and sent to
// the printer band by band.
#include "viewer/print/print_job.h"

#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "orvanta/scoped.h"
#include "viewer/decode/page_loading.h"
#include "viewer/decode/t4_decoder.h"
#include "viewer/formats/tiff_reader.h"
#include "viewer/print/print_bands.h"
#include "viewer/print/print_dialogs.h"
#include "viewer/print/print_geometry.h"
#include "viewer/resources/string_table.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int IDS_NO_CURRENT_BITMAP = 405;
constexpr int IDS_NO_BITMAP_INFO = 406;
constexpr int IDS_NO_SCREEN_DC = 409;
constexpr int IDS_COPY_FAILED = 412;
constexpr int IDS_START_DOC_FAILED = 510;

// Below this much free memory the rotated views not on display go first.
constexpr DWORD kMemoryWantedForPrint = 7168000;
// The DOCINFO of the 16-bit system.
constexpr int kDocInfoSize = 10;
// The bottom rows of a page decoded for the printer that are not printed.
constexpr int kRowsLeftOff = 2;

// The printer's printable area, or the page image's own size where the
// printer gives 0.
SIZE PrintableArea(HDC printer, const BITMAPINFOHEADER& header) {
  const int width = GetDeviceCaps(printer, HORZRES);
  const int height = GetDeviceCaps(printer, VERTRES);
  return SIZE{width != 0 ? width : static_cast<int>(header.biWidth),
              height != 0 ? height : static_cast<int>(header.biHeight)};
}

// A bitmap as made by `create`, a second time after the rotated views not
// on display are released.
template <typename Create>
HBITMAP CreateWithRetry(Create create) {
  const HBITMAP bitmap = create();
  if (bitmap != 0) return bitmap;
  FreeRotatedViews();
  return create();
}

// The page-sized bitmap the printed page is prepared in, and its DC.
struct PrintBitmap {
  orvanta::GdiObject<HBITMAP> bitmap;
  orvanta::OwnedDc dc;
  std::optional<orvanta::SelectedObject> selected;
};

// Fills `out`, or shows 411 or 410 and gives false.
bool CreatePrintBitmap(HWND mainWindow, HDC printer, SIZE area, PrintBitmap& out) {
  out.bitmap.Reset(
      CreateWithRetry([&] { return CreateCompatibleBitmap(printer, area.cx, area.cy); }));
  if (!out.bitmap) {
    ShowViewerMessage(IDS_CREATE_BITMAP, mainWindow);
    return false;
  }
  out.dc.Reset(CreateCompatibleDC(printer));
  if (!out.dc) {
    ShowViewerMessage(IDS_CREATE_MEMORY_DC, mainWindow);
    return false;
  }
  out.selected.emplace(out.dc.Get(), out.bitmap.Get());
  return true;
}

// The hourglass for a scope, the cursor before it back at the end.
class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursor(0, IDC_WAIT))) {}
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor() { Restore(); }
  void Restore() {
    if (restored_) return;
    SetCursor(previous_);
    restored_ = true;
  }

 private:
  HCURSOR previous_;
  bool restored_ = false;
};

// A job's time with the user: the main window disabled and the progress
// dialog up, the abort procedure registered with the printer. At the end
// the window is enabled again and the dialog gone, whichever way the job
// ends.
class JobWindows {
 public:
  JobWindows(HWND mainWindow, HDC printer) : mainWindow_(mainWindow), printer_(printer) {
    PrintJobState& job = g_ViewerState.printJob;
    EnableWindow(mainWindow, FALSE);
    job.cancelFlag = false;
    job.progressDialog =
        CreateDialog(g_ViewerState.instance, "ABORTPRINT", mainWindow, ABORTPRINTDLGPROC);
  }
  JobWindows(const JobWindows&) = delete;
  JobWindows& operator=(const JobWindows&) = delete;
  ~JobWindows() {
    PrintJobState& job = g_ViewerState.printJob;
    if (abortProc_ != nullptr) {
      Escape(printer_, SETABORTPROC, 0, nullptr, nullptr);
      FreeProcInstance(abortProc_);
    }
    EnableWindow(mainWindow_, TRUE);
    if (job.progressDialog != 0) {
      DestroyWindow(job.progressDialog);
      job.progressDialog = 0;
    }
    job.loadingPhase = false;
    job.preparingPhase = false;
  }

  void RegisterAbortProc() {
    abortProc_ =
        MakeProcInstance(reinterpret_cast<FARPROC>(&ABORTPRINTPROC), g_ViewerState.instance);
    Escape(printer_, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(abortProc_), nullptr);
  }

 private:
  HWND mainWindow_;
  HDC printer_;
  FARPROC abortProc_ = nullptr;
};

// Lets pending messages through; whether the job goes on.
bool LetMessagesThrough(HDC printer) {
  ABORTPRINTPROC(printer, 0);
  return !g_ViewerState.printJob.cancelFlag;
}

bool StartDocument(HWND mainWindow, HDC printer, const FaxDocument& document) {
  DOCINFO info{};
  info.cbSize = kDocInfoSize;
  info.lpszDocName = document.filePath;
  info.lpszOutput = nullptr;
  if (StartDoc(printer, &info) > 0) return true;
  ShowViewerMessage(IDS_START_DOC_FAILED, mainWindow);
  return false;
}

// The job running, for its whole time: the document it prints from, and
// the messages held back for the main window posted again at the end.
class RunningJob {
 public:
  explicit RunningJob(const FaxDocument& document) {
    PrintJobState& job = g_ViewerState.printJob;
    job.running = true;
    job.document = &document;
  }
  RunningJob(const RunningJob&) = delete;
  RunningJob& operator=(const RunningJob&) = delete;
  ~RunningJob() {
    PrintJobState& job = g_ViewerState.printJob;
    job.running = false;
    job.document = nullptr;
  }
};

// The print copy starts empty of what a load of a page fills.
void ClearLoadState(FaxDocument& copy) {
  copy.displayedBitmap = 0;
  copy.bitmapInfo = 0;
  copy.rotationState = 0;
  copy.runStore = RunStore{};
  copy.unrotatedBitmap = 0;
  for (HBITMAP& view : copy.rotatedViews) view = 0;
  copy.currentPage = 1;
  copy.pageCount = 1;
  copy.photometric = 0;
  copy.highResolution = 0;
}

}  // namespace

void FreeMemoryForPrint() {
  if (GlobalCompact(0) < kMemoryWantedForPrint) FreeRotatedViews();
}

void PrintFax(HWND mainWindow) {
  ViewerState& viewer = g_ViewerState;
  if (viewer.printJob.running) return;
  const FaxDocument& doc = viewer.FaxDocument;
  PrintRequest request;
  DialogBoxParam(viewer.instance, "PRINT", mainWindow, PRINTDLGPROC,
                 reinterpret_cast<LPARAM>(&request));
  viewer.printingFlag = true;
  switch (request.range) {
    case PrintRange::AllPages:
      FreeMemoryForPrint();
      if (doc.pageCount == 1) {
        PrintCurrentPage(mainWindow, request);
      } else {
        request.firstPage = 1;
        request.lastPage = doc.pageCount;
        PrintPageRange(mainWindow, request, doc);
      }
      break;
    case PrintRange::CurrentPage:
      FreeMemoryForPrint();
      PrintCurrentPage(mainWindow, request);
      break;
    case PrintRange::PageRange:
      FreeMemoryForPrint();
      if (doc.pageCount == 1 ||
          (request.firstPage == request.lastPage && request.firstPage == doc.currentPage))
        PrintCurrentPage(mainWindow, request);
      else
        PrintPageRange(mainWindow, request, doc);
      break;
    case PrintRange::Cancelled: break;
  }
  viewer.printingFlag = false;
  PostHeldBackMessages();
}

Outcome PrintFileFromCommandLine(HWND mainWindow, LPCSTR path) {
  ViewerState& viewer = g_ViewerState;
  // Another job is under way (a request that came while its message box
  // was up): this one is not started inside it.
  if (viewer.printJob.running || path == nullptr) return Outcome::Failed;
  // The named file's own record: the document on display stays as it is,
  // also while the job repaints it.
  FaxDocument named;
  lstrcpyn(named.filePath, path, sizeof named.filePath);
  named.mainWindow = mainWindow;
  viewer.printingFlag = true;
  TiffPageData firstPage;
  const Outcome read = ReadTiffPage(named.filePath, 1, named, firstPage, viewer.acceptedCodings);
  const orvanta::GlobalBlock namedInfo(named.bitmapInfo);
  if (read == Outcome::Failed) {
    viewer.printingFlag = false;
    return Outcome::Failed;
  }

  PrintRequest request;
  request.range = PrintRange::AllPages;
  request.firstPage = 1;
  // The page count page loading gives the file.
  request.lastPage = named.pageCount;
  request.stretch = 0;
  request.quick = 1;

  const Outcome printed = PrintPageRange(mainWindow, request, named);
  viewer.printingFlag = false;
  PostHeldBackMessages();
  return printed;
}

Outcome PrintCurrentPage(HWND mainWindow, PrintRequest& request) {
  const FaxDocument& doc = g_ViewerState.FaxDocument;
  if (doc.unrotatedBitmap == 0) {
    ShowViewerMessage(IDS_NO_CURRENT_BITMAP, mainWindow);
    return Outcome::Failed;
  }
  if (doc.bitmapInfo == 0) {
    ShowViewerMessage(IDS_NO_BITMAP_INFO, mainWindow);
    return Outcome::Failed;
  }
  orvanta::GlobalLockGuard<BITMAPINFO> info(doc.bitmapInfo);
  if (!info) {
    ShowViewerMessage(IDS_LOCK_BITMAPINFO, mainWindow);
    return Outcome::Failed;
  }
  const RunningJob running(doc);

  const orvanta::OwnedDc printer(OpenDefaultPrinter(mainWindow));
  if (!printer) return Outcome::Failed;
  const int width = info->bmiHeader.biWidth;
  const int height = info->bmiHeader.biHeight;
  const SIZE area = PrintableArea(printer.Get(), info->bmiHeader);
  const PrintedPageSize size =
      PlanPrintedPage(width, height, area.cx, area.cy, request, PrintPath::CurrentPage);
  request.fitCase = static_cast<int16_t>(size.fitCase);

  orvanta::OwnedDc pageDC;
  {
    const orvanta::WindowDc screen(mainWindow);
    if (!screen) {
      ShowViewerMessage(IDS_NO_SCREEN_DC, mainWindow);
      return Outcome::Failed;
    }
    pageDC.Reset(CreateCompatibleDC(screen.Get()));
  }
  if (!pageDC) {
    ShowViewerMessage(IDS_CREATE_MEMORY_DC, mainWindow);
    return Outcome::Failed;
  }

  PrintBitmap print;
  if (!CreatePrintBitmap(mainWindow, printer.Get(), area, print)) return Outcome::Failed;
  const DWORD rop = PageRasterOp(doc);

  PrintJobState& job = g_ViewerState.printJob;
  JobWindows windows(mainWindow, printer.Get());
  job.preparingPhase = true;
  WaitCursor waiting;
  windows.RegisterAbortProc();
  ShowPrintProgress(doc.currentPage);
  if (!LetMessagesThrough(printer.Get())) return Outcome::Failed;

  PatBlt(print.dc.Get(), 0, 0, area.cx, area.cy, WHITENESS);
  bool copied = false;
  {
    // The page is in the job's DC only for the copy: a repaint meanwhile
    // still finds it free.
    const orvanta::SelectedObject page(pageDC.Get(), doc.unrotatedBitmap);
    copied =
        page && PlacePage(print.dc.Get(), pageDC.Get(), width, height, height, size, request, rop);
  }
  if (!copied) {
    ShowViewerMessage(IDS_COPY_FAILED, mainWindow);
    return Outcome::Failed;
  }

  job.preparingPhase = false;
  waiting.Restore();
  ShowPrintProgress(doc.currentPage);
  LetMessagesThrough(printer.Get());
  pageDC.Reset();
  info.Unlock();
  if (job.cancelFlag) return Outcome::Failed;

  if (!StartDocument(mainWindow, printer.Get(), doc)) return Outcome::Done;
  const BandOutcome bands =
      OutputPageByBands(mainWindow, printer.Get(), print.dc.Get(), doc.currentPage);
  ShowPrintProgress(doc.currentPage);
  LetMessagesThrough(printer.Get());
  if (bands == BandOutcome::Failed) {
    AbortDoc(printer.Get());
  } else {
    EndPage(printer.Get());
    EndDoc(printer.Get());
  }
  return Outcome::Done;
}

Outcome PrintPageRange(HWND mainWindow, PrintRequest& request, const FaxDocument& document) {
  const orvanta::GlobalLockGuard<BITMAPINFO> info(document.bitmapInfo);
  if (!info) {
    ShowViewerMessage(IDS_LOCK_BITMAPINFO, mainWindow);
    return Outcome::Failed;
  }
  const RunningJob running(document);
  PrintJobState& job = g_ViewerState.printJob;

  const orvanta::OwnedDc printer(OpenDefaultPrinter(mainWindow));
  if (!printer) return Outcome::Failed;
  job.PrintPageContext = PrintPageContext{};
  job.PrintPageContext.printerDC = printer.Get();
  const SIZE area = PrintableArea(printer.Get(), info->bmiHeader);

  PrintBitmap print;
  if (!CreatePrintBitmap(mainWindow, printer.Get(), area, print)) return Outcome::Failed;

  JobWindows windows(mainWindow, printer.Get());
  job.loadingPhase = true;
  ShowPrintProgress(request.firstPage);
  windows.RegisterAbortProc();
  if (!LetMessagesThrough(printer.Get())) return Outcome::Failed;

  if (!StartDocument(mainWindow, printer.Get(), document)) return Outcome::Done;

  bool failed = false;
  for (int page = request.firstPage; page <= request.lastPage && !failed && !job.cancelFlag;
       ++page) {
    job.loadingPhase = true;
    ShowPrintProgress(page);
    if (!LetMessagesThrough(printer.Get())) break;
    PatBlt(print.dc.Get(), 0, 0, area.cx, area.cy, WHITENESS);
    ShowPrintProgress(page);
    LetMessagesThrough(printer.Get());

    WaitCursor waiting;
    if (RenderPrintPage(page, print.dc.Get(), print.bitmap.Get(), area.cx, area.cy, request,
                        document) == Outcome::Failed) {
      failed = true;
      job.loadingPhase = false;
      break;
    }
    waiting.Restore();
    job.loadingPhase = false;
    job.preparingPhase = false;
    ShowPrintProgress(page);
    if (!LetMessagesThrough(printer.Get())) break;

    if (OutputPageByBands(mainWindow, printer.Get(), print.dc.Get(), page) == BandOutcome::Failed)
      failed = true;
    ShowPrintProgress(page);
    LetMessagesThrough(printer.Get());
  }
  job.PrintPageContext.printerDC = 0;
  // Each page ended with its empty band: no EndPage of its own.
  if (failed)
    AbortDoc(printer.Get());
  else
    EndDoc(printer.Get());
  return Outcome::Done;
}

Outcome RenderPrintPage(int page, HDC printDC, HBITMAP, int printableWidth, int printableHeight,
                        PrintRequest& request, const FaxDocument& document) {
  ViewerState& viewer = g_ViewerState;
  PrintJobState& job = viewer.printJob;
  FaxDocument& copy = job.printCopy;
  copy = document;
  ClearLoadState(copy);
  const HWND owner = document.mainWindow;

  orvanta::OwnedDc pageDC;
  {
    const orvanta::WindowDc screen(owner);
    if (!screen) {
      ShowViewerMessage(IDS_NO_SCREEN_DC, owner);
      return Outcome::Failed;
    }
    pageDC.Reset(CreateCompatibleDC(screen.Get()));
  }
  if (!pageDC) {
    ShowViewerMessage(IDS_CREATE_MEMORY_DC, owner);
    return Outcome::Failed;
  }

  // One open for the page's description and its coded data.
  const orvanta::DosFile file(_lopen(document.filePath, READ));
  TiffPageData coded;
  const Outcome read = ReadTiffPage(file.Get(), page, copy, coded, viewer.acceptedCodings);
  // The page's bitmap information lives for this page only, also when the
  // read failed after making it.
  orvanta::GlobalBlock infoBlock(std::exchange(copy.bitmapInfo, HGLOBAL(0)));
  if (read == Outcome::Failed) return Outcome::Failed;
  orvanta::GlobalLockGuard<BITMAPINFO> info(infoBlock.Get());
  if (!info) {
    ShowViewerMessage(IDS_LOCK_BITMAPINFO, owner);
    return Outcome::Failed;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const LONG width = header.biWidth;
  const LONG height = header.biHeight;

  // A line wider than the decoder's line buffer would be read past its
  // end: such a page is refused like a bitmap that cannot be made.
  orvanta::GdiObject<HBITMAP> pageImage(PageFitsLineBuffer(width, height) ? CreateWithRetry([&] {
    return CreateDIBitmap(pageDC.Get(), &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
  })
                                                                          : HBITMAP(0));
  if (!pageImage) {
    ShowViewerMessage(IDS_CREATE_BITMAP, owner);
    return Outcome::Failed;
  }
  const orvanta::SelectedObject selected(pageDC.Get(), pageImage.Get());
  // Rows no line reaches are blank paper, as on the screen.
  PatBlt(pageDC.Get(), 0, 0, width, height, copy.photometric != 0 ? WHITENESS : BLACKNESS);

  PrintPageContext& context = job.PrintPageContext;
  context.memoryDC = pageDC.Get();
  context.pageImage = pageImage.Get();
  context.info = info.Get();
  context.width = width;
  context.height = height;
  context.highResolution = copy.highResolution;
  context.lastLine = 0;
  const FARPROC sink = MakeProcInstance(reinterpret_cast<FARPROC>(&PRINTTIFFLINE), viewer.instance);
  const auto lineCount = static_cast<WORD>(copy.highResolution != 0
                                               ? static_cast<WORD>(height)
                                               : static_cast<WORD>(static_cast<WORD>(height) / 2));
  const Outcome decoded = DecodeT4Stream(file.Get(), coded.codedData, coded.coding, lineCount,
                                         coded.fillOrder, reinterpret_cast<LINESINK>(sink));
  FreeProcInstance(sink);
  context.memoryDC = 0;
  context.pageImage = 0;
  context.info = nullptr;
  info.Unlock();
  infoBlock.Reset();
  if (decoded == Outcome::Failed || job.cancelFlag) return Outcome::Failed;

  const PrintedPageSize size = PlanPrintedPage(width, height, printableWidth, printableHeight,
                                               request, PrintPath::PageRange);
  request.fitCase = static_cast<int16_t>(size.fitCase);
  const DWORD rop = PageRasterOp(copy);
  job.preparingPhase = true;
  job.loadingPhase = false;
  ShowPrintProgress(page);
  // The decoder's last rows are not printed; a failed copy leaves the page
  // white.
  if (height > kRowsLeftOff)
    PlacePage(printDC, pageDC.Get(), width, height, height - kRowsLeftOff, size, request, rop);
  return Outcome::Done;
}

int CALLBACK PRINTTIFFLINE(LPBYTE bits, WORD lineNumber, WORD, WORD) {
  PrintPageContext& context = g_ViewerState.printJob.PrintPageContext;
  context.lastLine = lineNumber;
  // Line 0 is the empty line before the page's first EOL.
  if (lineNumber == 0 || context.info == nullptr) return 1;
  const LONG height = context.height;
  if (context.highResolution != 0) {
    const LONG scanLine = height - lineNumber;
    if (scanLine >= 0 && scanLine < height)
      SetDIBits(context.memoryDC, context.pageImage, static_cast<UINT>(scanLine), 1, bits,
                context.info, DIB_RGB_COLORS);
    return 1;
  }
  // Each coded line fills two rows: scan lines H - 2n and the one above.
  const LONG first = height - 2 * static_cast<LONG>(lineNumber);
  const auto stride = static_cast<size_t>((context.width + 31) / 32 * 4);
  if (first < 0 || first + 1 >= height || stride > kBitbufBytes) {
    if (first >= 0 && first < height)
      SetDIBits(context.memoryDC, context.pageImage, static_cast<UINT>(first), 1, bits,
                context.info, DIB_RGB_COLORS);
    return 1;
  }
  std::array<BYTE, 2 * kBitbufBytes> rows;
  std::memcpy(rows.data(), bits, stride);
  std::memcpy(rows.data() + stride, bits, stride);
  SetDIBits(context.memoryDC, context.pageImage, static_cast<UINT>(first), 2, rows.data(),
            context.info, DIB_RGB_COLORS);
  return 1;
}
