#include "viewer/print/print_bands.h"

#include "viewer/print/print_dialogs.h"
#include "viewer/print/print_job.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int IDS_OUT_OF_DISK = 500;
constexpr int IDS_OUT_OF_MEMORY = 501;
constexpr int IDS_BAND_COPY_FAILED = 508;
constexpr int IDS_NEXTBAND_FAILED = 509;

// The message for a NEXTBAND result that is not a success; 0 for none.
int MessageForBandResult(int result) {
  switch (result) {
    case SP_OUTOFMEMORY: return IDS_OUT_OF_MEMORY;
    case SP_OUTOFDISK: return IDS_OUT_OF_DISK;
    case SP_USERABORT: return 0;
    default: return IDS_NEXTBAND_FAILED;
  }
}

}  // namespace

BandOutcome OutputPageByBands(HWND mainWindow, HDC printer, HDC printDC, int page) {
  PrintJobState& job = g_ViewerState.printJob;
  RECT band{};
  int result = Escape(printer, NEXTBAND, 0, nullptr, &band);
  if (result <= 0) {
    if (job.cancelFlag) return BandOutcome::Done;
    if (result == SP_USERABORT) {
      // The printing system was told to stop: as a cancel, without a word.
      job.cancelFlag = true;
      return BandOutcome::Done;
    }
    ShowViewerMessage(MessageForBandResult(result), mainWindow);
    return BandOutcome::Failed;
  }
  while (!IsRectEmpty(&band) && !job.cancelFlag) {
    ABORTPRINTPROC(printer, 0);
    POINT corners[2] = {{band.left, band.top}, {band.right, band.bottom}};
    DPtoLP(printer, corners, 2);
    if (job.cancelFlag) break;
    const BOOL copied =
        BitBlt(printer, corners[0].x, corners[0].y, corners[1].x - corners[0].x,
               corners[1].y - corners[0].y, printDC, corners[0].x, corners[0].y, SRCCOPY);
    if (job.cancelFlag) break;
    if (!copied) {
      ShowViewerMessage(IDS_BAND_COPY_FAILED, mainWindow);
      return BandOutcome::Failed;
    }
    ShowPrintProgress(page);
    ABORTPRINTPROC(printer, 0);
    result = Escape(printer, NEXTBAND, 0, nullptr, &band);
    if (result < 0) {
      if (job.cancelFlag) break;
      if (const int message = MessageForBandResult(result); message != 0)
        ShowViewerMessage(message, mainWindow);
      return BandOutcome::Failed;
    }
  }
  return BandOutcome::Done;
}
