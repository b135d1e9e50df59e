// The CUPS driver's output: the same PDF as the file driver's, streamed
// into a job on the queue as its pages are done.
#pragma once

#include <memory>
#include <string>

#include "print/cups_client.h"
#include "print/pdf_writer.h"
#include "print/print_output.h"

namespace orvanta::detail {

class CupsOutput : public PrintOutput {
 public:
  // `destination` is the queue's name on the server (UTF-8).
  explicit CupsOutput(std::string destination) : destination_(std::move(destination)) {}
  ~CupsOutput() override { Abort(); }

  JobStatus Begin(const DocumentInfo& document, const PageGeometry& page) override;
  JobStatus BeginPage() override;
  JobStatus AddRows(const Bitmap& band, int firstRow, int count) override;
  JobStatus EndPage() override;
  JobStatus Finish() override;
  void Abort() override;

 private:
  std::string destination_;
  PageGeometry page_;
  std::unique_ptr<CupsJob> job_;
  std::unique_ptr<PdfWriter> writer_;
};

}  // namespace orvanta::detail
