// A PDF document of 1-bit page images, written front to back into a byte
// sink: each page is one image, coded with CCITT Group 4, placed on the
// paper where the printable area lies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "print/g4_encoder.h"
#include "print/page_geometry.h"
#include "print/print_output.h"

namespace orvanta::detail {

class PdfWriter {
 public:
  // `title` in Windows-1252 becomes the document's Title.
  PdfWriter(ByteSink& sink, std::string title);

  JobStatus Begin();
  void BeginPage(const PageGeometry& page);
  // The page's next row, 1 for white, as EncodeRow takes it.
  void AddRow(const uint8_t* row, size_t bytes) { encoder_->EncodeRow(row, bytes); }
  JobStatus EndPage();
  JobStatus Finish();

  int Pages() const { return static_cast<int>(pageObjects_.size()); }

 private:
  JobStatus Put(const std::string& text);
  JobStatus PutBytes(const void* data, size_t size);
  // Starts object `number`, recording where it begins.
  JobStatus StartObject(int number);
  int NewObject();

  ByteSink& sink_;
  std::string title_;
  uint64_t written_ = 0;
  std::vector<uint64_t> offsets_;  // of objects 1, 2, ...
  std::vector<int> pageObjects_;
  PageGeometry page_;
  std::vector<uint8_t> image_;
  std::optional<G4Encoder> encoder_;
};

// A PDF text string for Windows-1252 text: literal when plain ASCII,
// UTF-16 otherwise.
std::string PdfTextString(const std::string& text);

}  // namespace orvanta::detail
