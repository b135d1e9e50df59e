#include "print/recording_output.h"

#include <map>

#include "gdi/bitmap.h"

namespace orvanta::detail {
namespace {

std::map<std::string, std::shared_ptr<testing::PrintRecording>>& Recordings() {
  static auto& recordings = *new std::map<std::string, std::shared_ptr<testing::PrintRecording>>;
  return recordings;
}

}  // namespace

std::shared_ptr<testing::PrintRecording> NewRecording(const std::string& device,
                                                      const std::string& port) {
  auto recording = std::make_shared<testing::PrintRecording>();
  recording->device = device;
  recording->port = port;
  Recordings()[device] = recording;
  return recording;
}

JobStatus RecordingOutput::Begin(const DocumentInfo& document, const PageGeometry&) {
  recording_->documentName = document.name;
  recording_->output = document.output;
  open_ = true;
  page_ = 0;
  return JobStatus::Ok;
}

JobStatus RecordingOutput::BeginPage() {
  ++page_;
  return JobStatus::Ok;
}

JobStatus RecordingOutput::AddRows(const Bitmap& band, int firstRow, int count) {
  testing::RecordedBand recorded;
  recorded.page = page_;
  recorded.rect = RECT{0, firstRow, band.Width(), firstRow + count};
  recorded.stride = band.Stride();
  recorded.bits.assign(band.Row(0), band.Row(0) + static_cast<size_t>(band.Stride()) * count);
  recording_->bands.push_back(std::move(recorded));
  return JobStatus::Ok;
}

JobStatus RecordingOutput::EndPage() {
  ++recording_->pagesDone;
  return JobStatus::Ok;
}

JobStatus RecordingOutput::Finish() {
  open_ = false;
  ++recording_->documentsDone;
  return JobStatus::Ok;
}

void RecordingOutput::Abort() {
  if (!open_) return;
  open_ = false;
  ++recording_->documentsDropped;
}

}  // namespace orvanta::detail

namespace orvanta::testing {

PrintRecording RecordingOf(const std::string& device) {
  const auto& recordings = detail::Recordings();
  const auto it = recordings.find(device);
  return it == recordings.end() ? PrintRecording{} : *it->second;
}

void ClearRecordings() { detail::Recordings().clear(); }

}  // namespace orvanta::testing
