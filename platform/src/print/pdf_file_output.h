// The PDF driver's output: the document is written whole into a private
// file beside its target and takes the target's name at the end, so a job
// that fails or is dropped leaves no half file and replaces nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "print/exclusive_file.h"
#include "print/file_sink.h"
#include "print/pdf_writer.h"
#include "print/print_output.h"

namespace orvanta::detail {

// Where a port or output name sends a document: "FILE:" asks the user; a
// folder (a name ending in a backslash, or an existing folder) takes one
// file per job named after the document; anything else is the file.
enum class OutputTargetKind { Ask, Folder, File };
OutputTargetKind OutputTargetKindOf(const std::string& name);

// "IN" for "C:\FAX\IN.TIF": the document's file name without its
// extension, with the characters a file name cannot hold replaced.
std::string DocumentFileStem(const std::string& documentName);

class PdfFileOutput : public PrintOutput {
 public:
  explicit PdfFileOutput(std::string port) : port_(std::move(port)) {}
  ~PdfFileOutput() override { Abort(); }

  JobStatus Begin(const DocumentInfo& document, const PageGeometry& page) override;
  JobStatus BeginPage() override;
  JobStatus AddRows(const Bitmap& band, int firstRow, int count) override;
  JobStatus EndPage() override;
  JobStatus Finish() override;
  void Abort() override;

 private:
  JobStatus TakeName();

  std::string port_;
  PageGeometry page_;
  OutputTargetKind kind_ = OutputTargetKind::File;
  std::string hostFolder_;
  std::string hostTarget_;  // the file, when the kind is File
  std::string stem_;        // the document's name, when the kind is Folder
  ExclusiveFile temp_;
  std::unique_ptr<FileSink> sink_;
  std::unique_ptr<PdfWriter> writer_;
};

}  // namespace orvanta::detail
