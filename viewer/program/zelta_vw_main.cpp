// The viewer program on the host: its arguments become the command line, a
// host path among them its DOS name.
#include <filesystem>
#include <string>

#include "orvanta/command_line.h"
#include "orvanta/host.h"
#include "viewer/shell/startup.h"
#include "viewer/viewer_messages.h"

namespace {

const orvanta::ProgramUsage kUsage{
    "zelta_vw", "zelta_vw [FILE.TIF | FILE.T4]\nzelta_vw /P FILE.TIF\nzelta_vw -- FILE",
    "Shows a fax file (TIFF or raw T.4) in the Zelta View window; with /P (or -P)\n"
    "prints it and exits. Every other word is the viewer's Windows command line;\n"
    "after a leading -- even a name that begins with --.\n\n",
    orvanta::OtherOptions::Refused};

bool IsPrintOption(const std::string& word) {
  return word == "/P" || word == "/p" || word == "-P" || word == "-p";
}

// A host path such as /home/pat/fax.tif or faxes/pages.tif would read as
// "/P" followed by a name, so it is handed over as its DOS name
// (Z:\HOME\PAT\FAX.TIF).
std::string CommandLineOf(int first, int argc, char** argv) {
  std::string line;
  for (int i = first; i < argc; ++i) {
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
  const orvanta::StandardOptions options = orvanta::ReadStandardOptions(argc, argv, kUsage);
  if (options.exitStatus) return *options.exitStatus;
  const HINSTANCE instance = RegisterViewerModule();
  std::string line = CommandLineOf(options.firstArgument, argc, argv);
  const int status = ViewerWinMain(instance, 0, line.data(), SW_SHOWNORMAL);
  UnregisterModule(instance);
  return status;
}
