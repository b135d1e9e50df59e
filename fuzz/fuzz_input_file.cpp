#include "fuzz/fuzz_input_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "orvanta/host.h"
#include "viewer/viewer_messages.h"

namespace {

std::string& SessionDirectory() {
  static std::string directory;
  return directory;
}

}  // namespace

void StartFuzzSession() {
  std::string& directory = SessionDirectory();
  if (!directory.empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/faxfuzzXXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  directory = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(SessionDirectory(), ignored);
  });
  orvanta::SetSessionRoot(directory + "/session");
  RegisterViewerModule();
}

const std::string& WriteFuzzInput(const uint8_t* data, size_t size) {
  static const std::string path = SessionDirectory() + "/input.bin";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}
