// The printer behind a printer DC: its driver's capabilities, the job and
// its banding. Drawing onto the DC lands in the band NEXTBAND gave (device
// coordinates stay those of the whole page), or, outside banding, in a
// bitmap of the whole printable area that goes out at EndPage.
#pragma once

#include <memory>
#include <string>

#include "gdi/bitmap.h"
#include "gdi/device_caps.h"
#include "orvanta/print_recording.h"
#include "print/page_geometry.h"
#include "print/print_output.h"
#include "print/printer_settings.h"
#include "win16/print.h"

namespace orvanta::detail {

class PrinterDevice {
 public:
  // Nothing when the driver or the device is unknown. An information-only
  // device answers GetDeviceCaps and prints nothing.
  static std::shared_ptr<PrinterDevice> Open(const char* driver, const char* device,
                                             const char* port, const DEVMODE* init,
                                             bool informationOnly);
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;
  ~PrinterDevice();

  std::shared_ptr<const DeviceCaps> Caps() const { return caps_; }
  void AttachTo(HDC dc) { dc_ = dc; }

  int Escape(int escape, int count, LPCSTR inData, void* outData);
  int StartDoc(const DOCINFO* info);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();
  int SetAbortProc(ABORTPROC proc);
  // Drops an open job, as at the end of the program.
  void DropJob();

 private:
  enum class Job { None, Open, Failed };
  enum class Page { Between, Started, Banding };

  PrinterDevice(PrinterSettings settings, std::unique_ptr<PrintOutput> output);

  int NextBand(RECT* band);
  bool ContinueJob();  // the abort procedure's answer
  int Fail(JobStatus status);
  int FailWithCode(int code);
  void EndJob();
  JobStatus OpenPageOutput();
  JobStatus EmitBand();
  JobStatus FinishBandedPage();
  JobStatus EmitWholePage();
  void PrepareBand();
  void ShowSurface(Bitmap* pixels, int top);
  int BandRows(int band) const;
  int BandCount() const;

  PrinterSettings settings_;
  PageGeometry geometry_;
  std::shared_ptr<const DeviceCaps> caps_;
  std::unique_ptr<PrintOutput> output_;
  std::shared_ptr<testing::PrintRecording> recording_;  // the recorder's
  bool informationOnly_ = false;
  HDC dc_ = 0;
  ABORTPROC abortProc_ = nullptr;

  Job job_ = Job::None;
  int failure_ = SP_ERROR;  // of a failed job
  Page page_ = Page::Between;
  int pageNumber_ = 0;  // pages begun in this job
  int band_ = 0;        // the band on the surface
  int bandHeight_ = 0;
  // A page that ended with its empty band needs no EndPage of its own.
  bool pageJustBanded_ = false;
  // The bands start from what was drawn on the whole page, if anything.
  bool backdrop_ = false;
  std::unique_ptr<Bitmap> wholePage_;
  std::unique_ptr<Bitmap> bandPixels_;
};

}  // namespace orvanta::detail
