// Where a driver's pages go: a PDF file, a CUPS job, a recording. The job
// hands each page over row by row, band by band, top to bottom.
#pragma once

#include <cstddef>
#include <string>

#include "print/job_status.h"
#include "print/page_geometry.h"

namespace orvanta::detail {

class Bitmap;

struct DocumentInfo {
  std::string name;    // the program's document name (Windows-1252)
  std::string output;  // the output the program named; empty: the port's
};

class PrintOutput {
 public:
  virtual ~PrintOutput() = default;  // an unfinished document is dropped

  virtual JobStatus Begin(const DocumentInfo& document, const PageGeometry& page) = 0;
  virtual JobStatus BeginPage() = 0;
  // Rows 0 .. count - 1 of `band` are the page's rows from `firstRow` on.
  virtual JobStatus AddRows(const Bitmap& band, int firstRow, int count) = 0;
  virtual JobStatus EndPage() = 0;
  // Makes the document whole where it belongs; a failure drops it.
  virtual JobStatus Finish() = 0;
  virtual void Abort() = 0;
};

// Bytes of a document on their way out.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual JobStatus Write(const void* data, size_t size) = 0;
};

}  // namespace orvanta::detail
