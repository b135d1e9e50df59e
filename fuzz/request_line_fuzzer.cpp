// Any bytes as another program's request: the socket's line gathered from
// pieces of any size (the first byte chooses them), what the line asks, and
// the command-line reader on its text; and the command-line reader on the
// whole input, as the text of command 9999 or of the program's start.
// The pieces never change what the line comes to, no name overruns the
// request's buffer, and a file is taken only with a known extension.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/shell/command_line.h"
#include "viewer/shell/request_line.h"
#include "viewer/shell/request_protocol.h"
#include "viewer/viewer_state.h"
#include "win16/win16.h"

namespace {

constexpr HWND kNoWindow = 0xFFFE;

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

struct Gathered {
  RequestLine::Progress progress;
  std::string text;
};

// The stream in pieces of `piece` bytes (the whole of it for 0), as recv
// hands them over, until the line is done or the peer stops.
Gathered Gather(std::string_view stream, size_t piece) {
  RequestLine line;
  if (piece == 0) piece = stream.size() + 1;
  for (size_t at = 0; at < stream.size(); at += piece) {
    const RequestLine::Progress progress = line.Take(stream.substr(at, piece));
    if (progress != RequestLine::Progress::Waiting) return {progress, line.Text()};
  }
  return {line.End(), line.Text()};
}

// Reads `text` as a command line and checks what the request holds.
void ReadAndCheck(std::vector<char>& text) {
  CommandLineRequest& request = g_ViewerState.CommandLineRequest;
  request = CommandLineRequest{};
  // No window of that handle: the Open command it posts goes nowhere.
  ReadCommandLine(kNoWindow, text.data());
  const size_t length = strnlen(request.RequestedFile, sizeof request.RequestedFile);
  Check(length < sizeof request.RequestedFile);
  if (request.hasFile) {
    Check(request.RequestedKind == kFileKindTiff || request.RequestedKind == kFileKindRawFirst);
    const char* dot = std::strrchr(request.RequestedFile, '.');
    Check(dot != nullptr);
    // Upper-cased in place before it was read.
    for (const char* c = request.RequestedFile; *c != '\0'; ++c) Check(!(*c >= 'a' && *c <= 'z'));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = data[0] % 64;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

  const Gathered pieces = Gather(stream, piece);
  const Gathered whole = Gather(stream, 0);
  Check(pieces.progress == whole.progress && pieces.text == whole.text);
  Check(pieces.text.find('\n') == std::string::npos);
  Check(pieces.text.size() <= viewer_requests::kMaxLine);
  if (pieces.progress == RequestLine::Progress::TooLong) Check(pieces.text.empty());

  if (pieces.progress == RequestLine::Progress::Line) {
    const Request request = ReadRequest(pieces.text);
    Check((request.kind == Request::Kind::Invalid) == !request.answer.empty());
    if (request.kind == Request::Kind::Command) {
      Check(request.text.size() <= viewer_requests::kMaxText);
      Check(request.text.find('\0') == std::string::npos);
      std::vector<char> text(request.text.begin(), request.text.end());
      text.push_back('\0');
      ReadAndCheck(text);
    }
  }

  std::vector<char> text(stream.begin(), stream.end());
  text.push_back('\0');
  ReadAndCheck(text);
  return 0;
}
