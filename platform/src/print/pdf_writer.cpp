#include "print/pdf_writer.h"

#include <cstdio>

#include "gdi/font_face.h"

namespace orvanta::detail {
namespace {

constexpr int kCatalogObject = 1;
constexpr int kPagesObject = 2;

// A length in points with no more digits than it needs.
std::string Points(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s.empty() || s == "-0" ? "0" : s;
}

}  // namespace

std::string PdfTextString(const std::string& text) {
  bool plain = true;
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) plain = false;
  if (plain) {
    std::string out = "(";
    for (char c : text) {
      if (c == '(' || c == ')' || c == '\\') out += '\\';
      out += c;
    }
    return out + ")";
  }
  std::string out = "<FEFF";
  char hex[8];
  for (unsigned char c : text) {
    uint32_t unicode = c < 0x80 ? c : CodePage1252ToUnicode(c);
    if (unicode == 0 || unicode > 0xFFFF) unicode = 0xFFFD;
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(unicode));
    out += hex;
  }
  return out + ">";
}

PdfWriter::PdfWriter(ByteSink& sink, std::string title) : sink_(sink), title_(std::move(title)) {
  offsets_.resize(2);  // the catalogue and the page tree
}

JobStatus PdfWriter::PutBytes(const void* data, size_t size) {
  written_ += size;
  return sink_.Write(data, size);
}

JobStatus PdfWriter::Put(const std::string& text) { return PutBytes(text.data(), text.size()); }

int PdfWriter::NewObject() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

JobStatus PdfWriter::StartObject(int number) {
  offsets_[static_cast<size_t>(number) - 1] = written_;
  return Put(std::to_string(number) + " 0 obj\n");
}

JobStatus PdfWriter::Begin() {
  // The comment of high bytes marks the file as binary for tools that look.
  static const char kHeader[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  if (JobStatus s = PutBytes(kHeader, sizeof kHeader - 1); s != JobStatus::Ok) return s;
  if (JobStatus s = StartObject(kCatalogObject); s != JobStatus::Ok) return s;
  return Put("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
}

void PdfWriter::BeginPage(const PageGeometry& page) {
  page_ = page;
  image_.clear();
  encoder_.emplace(page.width, image_);
}

JobStatus PdfWriter::EndPage() {
  encoder_->Finish();
  const int rows = encoder_->Rows();
  encoder_.reset();
  const int image = NewObject();
  const int contents = NewObject();
  const int pageObject = NewObject();
  const std::string width = std::to_string(page_.width);
  const std::string height = std::to_string(rows);
  std::string head = "<< /Type /XObject /Subtype /Image /Width " + width + " /Height " + height +
                     " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode"
                     " /DecodeParms << /K -1 /Columns " +
                     width + " /Rows " + height + " /BlackIs1 false >> /Length " +
                     std::to_string(image_.size()) + " >>\nstream\n";
  // The image sits on the printable area: PDF counts from the bottom left.
  const double perPixel = 72.0 / page_.dpi;
  const double x = page_.offsetX * perPixel;
  const double y = (page_.paperHeight - page_.offsetY - rows) * perPixel;
  const std::string draw = "q\n" + Points(page_.width * perPixel) + " 0 0 " +
                           Points(rows * perPixel) + " " + Points(x) + " " + Points(y) +
                           " cm\n/Im1 Do\nQ\n";
  JobStatus s = StartObject(image);
  if (s == JobStatus::Ok) s = Put(head);
  if (s == JobStatus::Ok) s = PutBytes(image_.data(), image_.size());
  if (s == JobStatus::Ok) s = Put("\nendstream\nendobj\n");
  if (s == JobStatus::Ok) s = StartObject(contents);
  if (s == JobStatus::Ok)
    s = Put("<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw +
            "endstream\nendobj\n");
  if (s == JobStatus::Ok) s = StartObject(pageObject);
  if (s == JobStatus::Ok)
    s = Put("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Points(page_.paperWidthPoints) + " " +
            Points(page_.paperHeightPoints) + "] /Resources << /XObject << /Im1 " +
            std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(contents) +
            " 0 R >>\nendobj\n");
  pageObjects_.push_back(pageObject);
  image_ = std::vector<uint8_t>();
  return s;
}

JobStatus PdfWriter::Finish() {
  std::string kids;
  for (int page : pageObjects_) kids += std::to_string(page) + " 0 R ";
  JobStatus s = StartObject(kPagesObject);
  if (s == JobStatus::Ok)
    s = Put("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageObjects_.size()) +
            " >>\nendobj\n");
  const int info = NewObject();
  if (s == JobStatus::Ok) s = StartObject(info);
  if (s == JobStatus::Ok) s = Put("<< /Title " + PdfTextString(title_) + " >>\nendobj\n");
  if (s != JobStatus::Ok) return s;
  const uint64_t xref = written_;
  std::string table = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  char entry[24];
  for (uint64_t offset : offsets_) {
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                  static_cast<unsigned long long>(offset));
    table += entry;
  }
  table += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R /Info " +
           std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return Put(table);
}

}  // namespace orvanta::detail
