// What the printing tests share: a session whose default printer is a PDF
// printer (A4, 300 dpi) writing into a folder of the test, or the
// recording printer; fax files built page by page; the printed pages read
// back with pdfimages; and the page the printer should get, built from
// libtiff's picture of the fax page.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "viewer/tests/viewer_session.h"

namespace print_fixtures {

using fax_fixtures::Image;

// The printable area of A4 at 300 dpi.
constexpr int kPrintableWidth = 2330;
constexpr int kPrintableHeight = 3358;

// One page of a fax file: its coded picture (1 = black), its resolution,
// its photometric tag, and lines its directory claims beyond the coded
// ones (the data then ends right after the last line's codes).
struct FaxPage {
  Image picture;
  bool fine = true;
  bool photometric = false;
  int missingLines = 0;
};

// Where the printed page image goes on the paper: its rectangle (scaled
// when its size is not the picture's) and whether a frame surrounds it.
struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool framed = false;
};

// Looks at a running print job each time it lets messages through (and
// the printer asks its abort procedure): `look` runs then, from the
// moment Arm() is called (with the step that starts the job) until the job
// ends.
class JobWatch {
 public:
  explicit JobWatch(std::function<void()> look);
  ~JobWatch();
  JobWatch(const JobWatch&) = delete;
  JobWatch& operator=(const JobWatch&) = delete;
  void Arm();

 private:
  int fds_[2] = {-1, -1};
  std::function<void()> look_;
};

// comapp-host run while the viewer runs here: started by StartHost, it
// keeps the run going until it has ended.
struct HostRun {
  bool done = false;
  int status = -1;     // its exit status
  std::string output;  // its standard output and error
};
void StartHost(const std::vector<std::string>& arguments, HostRun& run);

// The progress dialog's text, or "" without a dialog.
std::string ProgressText();

class PrintSession : public viewer_session::ViewerSession {
 protected:
  void SetUp() override;

  // Makes a PDF printer writing into `out_` the default printer.
  void UsePdfPrinter();
  // Makes the recording printer the default one, with its settings.
  static void UseRecorder(const std::vector<std::pair<std::string, std::string>>& settings = {});
  static void AddPrinter(const std::string& device, const std::string& driver,
                         const std::string& port,
                         const std::vector<std::pair<std::string, std::string>>& settings = {});
  static std::string DefaultPrinter();

  // A TIFF fax file of these pages, written as `name` in the test's folder.
  std::string WriteFax(const std::string& name, const std::vector<FaxPage>& pages) const;
  // The PDF files the printer wrote, by name.
  std::vector<std::string> PrintedFiles() const;
  // The page images of a PDF file, as pdfimages gives them (1 = black).
  std::vector<Image> PrintedPages(const std::string& pdf) const;
  void RemovePrintedFiles() const;

  // The page as the viewer holds it, as libtiff decodes directory
  // `directory` of `tiff` (1 = black): a standard page with each row twice.
  // The page on display has its decoder's last line and the rows below
  // blank; a page decoded for the printer has every line the decoder gave.
  enum class Held { OnDisplay, DecodedForPrinter };
  Image HeldPage(const std::string& tiff, int directory, const FaxPage& page, Held held) const;

  std::string out_;  // the PDF printer's folder
};

// The paper the printer should get: `picture` (1 = black; its top
// `sourceRows` rows) put at `placement` on white, shrunk or enlarged by
// nearest source pixels where sizes differ with black winning where pixels
// merge, framed 5 pixels outside the whole picture when asked.
Image ExpectedPaper(const Image& picture, int sourceRows, const Placement& placement);

// Pixels that differ (-1 for another size).
long DifferentPixels(const Image& a, const Image& b);

}  // namespace print_fixtures
