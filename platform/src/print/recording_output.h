// The recording driver's output: every band it is given, kept whole.
#pragma once

#include <memory>
#include <string>

#include "orvanta/print_recording.h"
#include "print/print_output.h"

namespace orvanta::detail {

// A fresh recording for a new printer DC of the device.
std::shared_ptr<testing::PrintRecording> NewRecording(const std::string& device,
                                                      const std::string& port);

class RecordingOutput : public PrintOutput {
 public:
  explicit RecordingOutput(std::shared_ptr<testing::PrintRecording> recording)
      : recording_(std::move(recording)) {}
  ~RecordingOutput() override { Abort(); }

  JobStatus Begin(const DocumentInfo& document, const PageGeometry& page) override;
  JobStatus BeginPage() override;
  JobStatus AddRows(const Bitmap& band, int firstRow, int count) override;
  JobStatus EndPage() override;
  JobStatus Finish() override;
  void Abort() override;

 private:
  std::shared_ptr<testing::PrintRecording> recording_;
  bool open_ = false;
  int page_ = 0;
};

}  // namespace orvanta::detail
