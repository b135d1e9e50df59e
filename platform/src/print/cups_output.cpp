#include "print/cups_output.h"

#include "gdi/bitmap.h"
#include "print/ansi_text.h"

namespace orvanta::detail {

JobStatus CupsOutput::Begin(const DocumentInfo& document, const PageGeometry& page) {
  Abort();
  page_ = page;
  JobStatus status = JobStatus::Failed;
  job_ = CupsJob::Start(destination_, Utf8FromAnsi(document.name), status);
  if (!job_) return status;
  writer_ = std::make_unique<PdfWriter>(*job_, document.name);
  status = writer_->Begin();
  if (status != JobStatus::Ok) Abort();
  return status;
}

JobStatus CupsOutput::BeginPage() {
  if (!writer_) return JobStatus::Failed;
  writer_->BeginPage(page_);
  return JobStatus::Ok;
}

JobStatus CupsOutput::AddRows(const Bitmap& band, int, int count) {
  if (!writer_) return JobStatus::Failed;
  const size_t stride = static_cast<size_t>(band.Stride());
  for (int y = 0; y < count; ++y) writer_->AddRow(band.Row(y), stride);
  return JobStatus::Ok;
}

JobStatus CupsOutput::EndPage() {
  if (!writer_) return JobStatus::Failed;
  JobStatus s = writer_->EndPage();
  // Each page goes to the server as it is done, so a server that went
  // away is noticed at the page, not only at the end.
  if (s == JobStatus::Ok) s = job_->Flush();
  return s;
}

JobStatus CupsOutput::Finish() {
  if (!writer_) return JobStatus::Failed;
  JobStatus s = writer_->Finish();
  if (s == JobStatus::Ok) s = job_->Finish();
  writer_.reset();
  job_.reset();  // cancels the job unless it was finished
  return s;
}

void CupsOutput::Abort() {
  writer_.reset();
  job_.reset();
}

}  // namespace orvanta::detail
