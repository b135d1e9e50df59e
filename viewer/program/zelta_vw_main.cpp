// The viewer program on the host: its arguments become the command line, a
// host path among them its DOS name.
#include <filesystem>
#include <string>

#include "orvanta/host.h"
#include "viewer/shell/startup.h"
#include "viewer/viewer_messages.h"

namespace {

bool IsPrintOption(const std::string& word) {
  return word == "/P" || word == "/p" || word == "-P" || word == "-p";
}

// A host path such as /home/pat/fax.tif or faxes/pages.tif would read as
// "/P" followed by a name, so it is handed over as its DOS name
// (Z:\HOME\PAT\FAX.TIF).
std::string CommandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word.find('/') != std::string::npos && !IsPrintOption(word))
      word = orvanta::DosPathOf(std::filesystem::absolute(word).lexically_normal().string());
    if (!line.empty()) line += ' ';
    line += word;
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const HINSTANCE instance = RegisterViewerModule();
  std::string line = CommandLineOf(argc, argv);
  const int status = ViewerWinMain(instance, 0, line.data(), SW_SHOWNORMAL);
  UnregisterModule(instance);
  return status;
}
