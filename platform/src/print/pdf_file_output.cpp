#include "print/pdf_file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "gdi/bitmap.h"
#include "kernel/paths.h"
#include "print/print_to_file_dialog.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

constexpr int kMostNumberedNames = 9999;

bool IsHostFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder and file name of a host path.
void SplitHostPath(const std::string& path, std::string& folder, std::string& name) {
  const size_t slash = path.find_last_of('/');
  folder = slash == 0 ? "/" : path.substr(0, slash);
  name = path.substr(slash + 1);
}

// Gives the file its name without replacing one there, as Windows' rename
// did; false with errno EEXIST when the name is taken.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link is just as exclusive.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

OutputTargetKind OutputTargetKindOf(const std::string& name) {
  if (EqualNoCase(name, "FILE:") || EqualNoCase(name, "FILE")) return OutputTargetKind::Ask;
  if (!name.empty() && (name.back() == '\\' || name.back() == '/')) return OutputTargetKind::Folder;
  if (auto resolved = ResolvePath(name.c_str()); resolved && IsHostFolder(resolved->host))
    return OutputTargetKind::Folder;
  return OutputTargetKind::File;
}

std::string DocumentFileStem(const std::string& documentName) {
  std::string name = documentName;
  if (const size_t cut = name.find_last_of("\\/:"); cut != std::string::npos)
    name = name.substr(cut + 1);
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
    name.resize(dot);
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || std::string("*?\"<>|").find(c) != std::string::npos) c = '_';
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  while (!name.empty() && name.front() == '.') name.erase(0, 1);
  if (name.size() > 200) name.resize(200);
  return name.empty() ? std::string("Document") : name;
}

JobStatus PdfFileOutput::Begin(const DocumentInfo& document, const PageGeometry& page) {
  Abort();
  page_ = page;
  std::string target = document.output.empty() ? port_ : document.output;
  kind_ = OutputTargetKindOf(target);
  if (kind_ == OutputTargetKind::Ask) {
    std::optional<std::string> chosen = AskPrintToFileName();
    if (!chosen) return JobStatus::UserAbort;
    target = *chosen;
    kind_ = OutputTargetKindOf(target);
    if (kind_ == OutputTargetKind::Ask) return JobStatus::Failed;
  }
  std::string stem;
  if (kind_ == OutputTargetKind::Folder) {
    while (target.size() > 3 && (target.back() == '\\' || target.back() == '/')) target.pop_back();
    auto folder = ResolvePath(target.c_str());
    if (!folder) return JobStatus::Failed;
    if (!folder->exists) _mkdir(target.c_str());
    if (!IsHostFolder(folder->host)) return JobStatus::Failed;
    hostFolder_ = folder->host;
    stem_ = DocumentFileStem(document.name);
    stem = stem_;
  } else {
    auto file = ResolvePath(target.c_str());
    if (!file || file->dos.names.empty()) return JobStatus::Failed;
    hostTarget_ = file->host;
    SplitHostPath(hostTarget_, hostFolder_, stem);
    if (!IsHostFolder(hostFolder_)) return JobStatus::Failed;
  }
  temp_ = CreatePrivateFileIn(hostFolder_, stem);
  if (!temp_.file.valid()) return temp_.error == ENOSPC ? JobStatus::OutOfDisk : JobStatus::Failed;
  sink_ = std::make_unique<FileSink>(temp_.file.fd());
  writer_ = std::make_unique<PdfWriter>(*sink_, document.name);
  const JobStatus s = writer_->Begin();
  if (s != JobStatus::Ok) Abort();
  return s;
}

JobStatus PdfFileOutput::BeginPage() {
  if (!writer_) return JobStatus::Failed;
  writer_->BeginPage(page_);
  return JobStatus::Ok;
}

JobStatus PdfFileOutput::AddRows(const Bitmap& band, int, int count) {
  if (!writer_) return JobStatus::Failed;
  const size_t stride = static_cast<size_t>(band.Stride());
  for (int y = 0; y < count; ++y) writer_->AddRow(band.Row(y), stride);
  return JobStatus::Ok;
}

JobStatus PdfFileOutput::EndPage() {
  if (!writer_) return JobStatus::Failed;
  JobStatus s = writer_->EndPage();
  if (s == JobStatus::Ok) s = sink_->Flush();
  return s;
}

JobStatus PdfFileOutput::Finish() {
  if (!writer_) return JobStatus::Failed;
  JobStatus s = writer_->Finish();
  if (s == JobStatus::Ok) s = sink_->Flush();
  if (s == JobStatus::Ok && ::fsync(temp_.file.fd()) != 0) s = StatusOfErrno(errno);
  if (s == JobStatus::Ok && ::close(temp_.file.Release()) != 0) s = StatusOfErrno(errno);
  if (s == JobStatus::Ok) s = TakeName();
  if (s != JobStatus::Ok) {
    Abort();
    return s;
  }
  writer_.reset();
  sink_.reset();
  temp_ = ExclusiveFile{};
  return JobStatus::Ok;
}

JobStatus PdfFileOutput::TakeName() {
  if (kind_ == OutputTargetKind::File) {
    return ::rename(temp_.path.c_str(), hostTarget_.c_str()) == 0 ? JobStatus::Ok
                                                                  : StatusOfErrno(errno);
  }
  for (int n = 1; n <= kMostNumberedNames; ++n) {
    std::string name = stem_;
    if (n > 1) name += " (" + std::to_string(n) + ")";
    name += ".pdf";
    if (RenameWithoutReplacing(temp_.path, hostFolder_ + "/" + name)) return JobStatus::Ok;
    if (errno != EEXIST) return StatusOfErrno(errno);
  }
  return JobStatus::Failed;
}

void PdfFileOutput::Abort() {
  writer_.reset();
  sink_.reset();
  if (!temp_.path.empty()) {
    temp_.file = HostFile();
    ::unlink(temp_.path.c_str());
  }
  temp_ = ExclusiveFile{};
}

}  // namespace orvanta::detail
