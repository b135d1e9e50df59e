#include "print/printer_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "gdi/dc.h"
#include "print/ansi_text.h"
#include "print/cups_client.h"
#include "print/cups_output.h"
#include "print/open_jobs.h"
#include "print/pdf_file_output.h"
#include "print/printer_lists.h"
#include "print/recording_output.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

constexpr int kDefaultBands = 8;

// What a monochrome laser printer of its day said it could do.
constexpr int kLaserRasterCaps =
    RC_BITBLT | RC_BANDING | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV;

// The size of the DOCINFO record on the 16-bit system.
constexpr int kSixteenBitDocInfoSize = 10;

void FillWhite(Bitmap& pixels) {
  std::memset(pixels.Pixels(), 0xFF, pixels.SizeBytes());
  pixels.ClearPadding();
}

bool IsWhite(const Bitmap& pixels) {
  const size_t used = static_cast<size_t>(pixels.UsedRowBytes());
  const int tailBits = pixels.Width() % 8;
  const uint8_t lastMask = tailBits == 0 ? 0xFF : static_cast<uint8_t>(0xFF << (8 - tailBits));
  for (int y = 0; y < pixels.Height(); ++y) {
    const uint8_t* row = pixels.Row(y);
    size_t i = 0;
    for (; i + 8 < used; i += 8) {
      uint64_t word;
      std::memcpy(&word, row + i, sizeof word);
      if (word != ~uint64_t{0}) return false;
    }
    for (; i + 1 < used; ++i)
      if (row[i] != 0xFF) return false;
    if ((row[used - 1] & lastMask) != lastMask) return false;
  }
  return true;
}

std::shared_ptr<DeviceCaps> CapsOf(const PageGeometry& page, const RecorderFaults& faults) {
  auto caps = std::make_shared<DeviceCaps>();
  caps->technology = DT_RASPRINTER;
  caps->horizontalPixels = faults.zeroHorzRes ? 0 : page.width;
  caps->verticalPixels = faults.zeroVertRes ? 0 : page.height;
  caps->horizontalSizeMm = static_cast<int>(std::lround(page.width * 25.4 / page.dpi));
  caps->verticalSizeMm = static_cast<int>(std::lround(page.height * 25.4 / page.dpi));
  caps->logPixelsX = page.dpi;
  caps->logPixelsY = page.dpi;
  caps->aspectX = page.dpi;
  caps->aspectY = page.dpi;
  caps->aspectXY = static_cast<int>(std::lround(page.dpi * std::sqrt(2.0)));
  caps->rasterCaps =
      faults.noRasterCaps ? 0 : kLaserRasterCaps & ~(faults.noBitBlt ? RC_BITBLT : 0);
  caps->planes = 1;
  caps->bitsPerPixel = 1;
  return caps;
}

bool Supports(int escape) {
  switch (escape) {
    case NEWFRAME:
    case ABORTDOC:
    case NEXTBAND:
    case QUERYESCSUPPORT:
    case SETABORTPROC:
    case STARTDOC:
    case ENDDOC:
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET:
    case GETSCALINGFACTOR: return true;
    default: return false;
  }
}

int Answer(void* out, POINT point) {
  if (out == nullptr) return 0;
  std::memcpy(out, &point, sizeof point);
  return 1;
}

}  // namespace

std::shared_ptr<PrinterDevice> PrinterDevice::Open(const char* driver, const char* device,
                                                   const char* port, const DEVMODE* init,
                                                   bool informationOnly) {
  if (driver == nullptr || device == nullptr || *device == '\0') return nullptr;
  const std::optional<DriverKind> kind = DriverKindOf(driver);
  if (!kind) return nullptr;
  const std::string name = device;
  const std::optional<PrinterEntry> entry = FindInstalledPrinter(name);
  const bool listedHere = entry && DriverKindOf(entry->driver) == kind;
  std::string portName = port != nullptr ? port : "";

  PrinterSettings defaults;
  defaults.paper = SessionDefaultPaper();
  if (*kind == DriverKind::Cups) {
    CupsDefaults queue;
    const CupsLookup lookup = LookUpCupsDestination(Utf8FromAnsi(name), queue);
    // A server out of reach is StartDoc's failure, for a queue listed here.
    if (lookup == CupsLookup::Missing || (lookup == CupsLookup::Unreachable && !listedHere))
      return nullptr;
    if (queue.paper.widthMm100 > 0) defaults.paper = KnownPaper(queue.paper);
    if (queue.dpi > 0) defaults.dpi = queue.dpi;
    if (portName.empty()) portName = kCupsPort;
  } else {
    if (!listedHere) return nullptr;
    if (portName.empty()) portName = entry->port;
  }
  PrinterSettings settings = ReadPrinterSettings(name, portName, defaults);
  if (*kind != DriverKind::Recorder) settings.faults = RecorderFaults{};
  if (init != nullptr) ApplyDevMode(*init, settings);
  settings.dpi = DriverResolution(*kind, settings.dpi);

  std::unique_ptr<PrintOutput> output;
  std::shared_ptr<testing::PrintRecording> recording;
  switch (*kind) {
    case DriverKind::Pdf: output = std::make_unique<PdfFileOutput>(portName); break;
    case DriverKind::Cups: output = std::make_unique<CupsOutput>(Utf8FromAnsi(name)); break;
    case DriverKind::Recorder:
      recording = NewRecording(name, portName);
      output = std::make_unique<RecordingOutput>(recording);
      break;
  }
  std::shared_ptr<PrinterDevice> printer(new PrinterDevice(std::move(settings), std::move(output)));
  printer->recording_ = std::move(recording);
  printer->informationOnly_ = informationOnly;
  return printer;
}

PrinterDevice::PrinterDevice(PrinterSettings settings, std::unique_ptr<PrintOutput> output)
    : settings_(std::move(settings)),
      geometry_(GeometryOf(settings_.paper, settings_.dpi, settings_.landscape)),
      caps_(CapsOf(geometry_, settings_.faults)),
      output_(std::move(output)) {
  const int wanted = settings_.bandHeight > 0
                         ? settings_.bandHeight
                         : (geometry_.height + kDefaultBands - 1) / kDefaultBands;
  bandHeight_ = std::clamp(wanted, 1, std::max(geometry_.height, 1));
}

PrinterDevice::~PrinterDevice() {
  dc_ = 0;  // the DC is going: nothing is shown on it any more
  DropJob();
  JobClosed(this);
}

void PrinterDevice::DropJob() {
  if (job_ == Job::None) return;
  if (job_ == Job::Open) output_->Abort();
  EndJob();
}

int PrinterDevice::BandCount() const { return (geometry_.height + bandHeight_ - 1) / bandHeight_; }

int PrinterDevice::BandRows(int band) const {
  return std::min(bandHeight_, geometry_.height - band * bandHeight_);
}

void PrinterDevice::ShowSurface(Bitmap* pixels, int top) {
  if (DeviceContext* dc = FindDC(dc_)) {
    dc->surface = pixels;
    dc->surfaceOrigin = POINT{0, -top};
  }
}

bool PrinterDevice::ContinueJob() {
  if (abortProc_ == nullptr) return true;
  if (recording_) ++recording_->abortProcCalls;
  return abortProc_(dc_, 0) != 0;
}

void PrinterDevice::EndJob() {
  ShowSurface(nullptr, 0);
  wholePage_.reset();
  bandPixels_.reset();
  job_ = Job::None;
  JobClosed(this);
}

int PrinterDevice::FailWithCode(int code) {
  if (job_ == Job::Open) output_->Abort();
  ShowSurface(nullptr, 0);
  wholePage_.reset();
  bandPixels_.reset();
  job_ = Job::Failed;
  failure_ = code < 0 ? code : SP_ERROR;
  return code;
}

int PrinterDevice::Fail(JobStatus status) { return FailWithCode(SpCodeOf(status)); }

int PrinterDevice::Escape(int escape, int count, LPCSTR inData, void* outData) {
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (inData == nullptr) return 0;
      int16_t asked = 0;
      std::memcpy(&asked, inData, sizeof asked);  // the low half of an int, too
      return Supports(asked) ? 1 : 0;
    }
    case SETABORTPROC:
      return SetAbortProc(reinterpret_cast<ABORTPROC>(reinterpret_cast<uintptr_t>(inData)));
    case STARTDOC: {
      std::string name;
      if (inData != nullptr)
        name.assign(inData,
                    count > 0 ? strnlen(inData, static_cast<size_t>(count)) : std::strlen(inData));
      const DOCINFO info{sizeof(DOCINFO), name.c_str(), nullptr};
      return StartDoc(&info);
    }
    case NEXTBAND: return NextBand(static_cast<RECT*>(outData));
    case NEWFRAME: return EndPage();
    case ENDDOC: return EndDoc();
    case ABORTDOC: return AbortDoc();
    case GETPHYSPAGESIZE:
      return Answer(outData, POINT{geometry_.paperWidth, geometry_.paperHeight});
    case GETPRINTINGOFFSET: return Answer(outData, POINT{geometry_.offsetX, geometry_.offsetY});
    case GETSCALINGFACTOR: return Answer(outData, POINT{0, 0});
    default: return 0;
  }
}

int PrinterDevice::SetAbortProc(ABORTPROC proc) {
  abortProc_ = proc;
  return 1;
}

int PrinterDevice::StartDoc(const DOCINFO* info) {
  if (recording_) ++recording_->startDocCalls;
  if (informationOnly_ || info == nullptr || job_ == Job::Open) return SP_ERROR;
  if (info->cbSize < kSixteenBitDocInfoSize) return SP_ERROR;
  if (job_ == Job::Failed) EndJob();  // the program never closed it
  if (settings_.faults.failStartDoc) return SP_ERROR;
  wholePage_ = Bitmap::Create(geometry_.width, geometry_.height, 1, 1);
  bandPixels_ = Bitmap::Create(geometry_.width, bandHeight_, 1, 1);
  if (!wholePage_ || !bandPixels_) {
    wholePage_.reset();
    bandPixels_.reset();
    return SP_OUTOFMEMORY;
  }
  FillWhite(*wholePage_);
  DocumentInfo document;
  if (info->lpszDocName != nullptr) document.name = info->lpszDocName;
  if (info->lpszOutput != nullptr) document.output = info->lpszOutput;
  const JobStatus begun = output_->Begin(document, geometry_);
  if (begun != JobStatus::Ok) {
    wholePage_.reset();
    bandPixels_.reset();
    return SpCodeOf(begun);
  }
  job_ = Job::Open;
  JobOpened(this);
  page_ = Page::Between;
  pageNumber_ = 0;
  pageJustBanded_ = false;
  ShowSurface(wholePage_.get(), 0);
  static int lastJob = 0;
  lastJob = lastJob >= 0x7FFF ? 1 : lastJob + 1;
  return lastJob;
}

JobStatus PrinterDevice::OpenPageOutput() {
  ++pageNumber_;
  return output_->BeginPage();
}

void PrinterDevice::PrepareBand() {
  const int top = band_ * bandHeight_;
  if (backdrop_) {
    std::memcpy(bandPixels_->Pixels(), wholePage_->Row(top),
                static_cast<size_t>(bandPixels_->Stride()) * BandRows(band_));
  } else {
    FillWhite(*bandPixels_);
  }
  ShowSurface(bandPixels_.get(), top);
}

JobStatus PrinterDevice::EmitBand() {
  return output_->AddRows(*bandPixels_, band_ * bandHeight_, BandRows(band_));
}

// The rest of a banded page goes out: the band on the surface, then the
// bands the program did not ask for.
JobStatus PrinterDevice::FinishBandedPage() {
  for (;;) {
    if (JobStatus s = EmitBand(); s != JobStatus::Ok) return s;
    if (++band_ >= BandCount()) break;
    PrepareBand();
  }
  return output_->EndPage();
}

JobStatus PrinterDevice::EmitWholePage() {
  JobStatus s = output_->AddRows(*wholePage_, 0, geometry_.height);
  return s == JobStatus::Ok ? output_->EndPage() : s;
}

int PrinterDevice::NextBand(RECT* band) {
  if (recording_) ++recording_->nextBandCalls;
  if (job_ == Job::Failed) return failure_;
  if (job_ != Job::Open || band == nullptr) return SP_ERROR;
  if (!ContinueJob()) return Fail(JobStatus::UserAbort);
  if (job_ != Job::Open) return job_ == Job::Failed ? failure_ : SP_ERROR;  // ended meanwhile

  if (page_ != Page::Banding) {
    if (page_ == Page::Between) {
      if (JobStatus s = OpenPageOutput(); s != JobStatus::Ok) return Fail(s);
    }
    backdrop_ = !IsWhite(*wholePage_);
    page_ = Page::Banding;
    band_ = 0;
  } else {
    if (JobStatus s = EmitBand(); s != JobStatus::Ok) return Fail(s);
    ++band_;
  }
  const RecorderFaults& faults = settings_.faults;
  if (faults.failPage == pageNumber_ && faults.failBand == band_ + 1)
    return FailWithCode(faults.failResult);

  if (band_ >= BandCount()) {
    if (JobStatus s = output_->EndPage(); s != JobStatus::Ok) return Fail(s);
    page_ = Page::Between;
    pageJustBanded_ = true;
    if (backdrop_) FillWhite(*wholePage_);
    ShowSurface(wholePage_.get(), 0);
    *band = RECT{0, 0, 0, 0};
    return 1;
  }
  PrepareBand();
  const int top = band_ * bandHeight_;
  *band = RECT{0, top, geometry_.width, top + BandRows(band_)};
  return 1;
}

int PrinterDevice::StartPage() {
  if (recording_) ++recording_->startPageCalls;
  if (job_ == Job::Failed) return failure_;
  if (job_ != Job::Open) return SP_ERROR;
  if (page_ == Page::Between) {
    if (JobStatus s = OpenPageOutput(); s != JobStatus::Ok) return Fail(s);
    page_ = Page::Started;
    pageJustBanded_ = false;
  }
  return 1;
}

int PrinterDevice::EndPage() {
  if (recording_) ++recording_->endPageCalls;
  if (job_ == Job::Failed) return failure_;
  if (job_ != Job::Open) return SP_ERROR;
  if (!ContinueJob()) return Fail(JobStatus::UserAbort);
  if (job_ != Job::Open) return job_ == Job::Failed ? failure_ : SP_ERROR;
  JobStatus s = JobStatus::Ok;
  switch (page_) {
    case Page::Banding: s = FinishBandedPage(); break;
    case Page::Started: s = EmitWholePage(); break;
    case Page::Between:
      // The page that NEXTBAND ended is out already; a page drawn since,
      // or a page asked for with nothing on it, goes out now.
      if (pageJustBanded_ && IsWhite(*wholePage_)) break;
      s = OpenPageOutput();
      if (s == JobStatus::Ok) s = EmitWholePage();
      break;
  }
  if (s != JobStatus::Ok) return Fail(s);
  if (!IsWhite(*wholePage_)) FillWhite(*wholePage_);
  page_ = Page::Between;
  pageJustBanded_ = false;
  ShowSurface(wholePage_.get(), 0);
  return 1;
}

int PrinterDevice::EndDoc() {
  if (recording_) ++recording_->endDocCalls;
  if (job_ == Job::Failed) {
    EndJob();
    return failure_;
  }
  if (job_ != Job::Open) return SP_ERROR;
  // A program that stopped its job between pages says so here: the job is
  // dropped, not finished.
  if (!ContinueJob() && job_ == Job::Open) Fail(JobStatus::UserAbort);
  if (job_ == Job::Failed) {
    EndJob();
    return failure_;
  }
  if (job_ != Job::Open) return SP_ERROR;  // ended meanwhile
  JobStatus s = JobStatus::Ok;
  if (page_ == Page::Banding) {
    s = FinishBandedPage();
  } else if (page_ == Page::Started || (!pageJustBanded_ && !IsWhite(*wholePage_))) {
    if (page_ == Page::Between) s = OpenPageOutput();
    if (s == JobStatus::Ok) s = EmitWholePage();
  }
  if (s == JobStatus::Ok) s = output_->Finish();
  if (s != JobStatus::Ok) {
    Fail(s);
    EndJob();
    return SpCodeOf(s);
  }
  EndJob();
  return 1;
}

int PrinterDevice::AbortDoc() {
  if (recording_) ++recording_->abortDocCalls;
  if (job_ == Job::None) return SP_ERROR;
  DropJob();
  return 1;
}

}  // namespace orvanta::detail
