// Running a script from the idle hook, and the ORVANTA_SCRIPT and
// ORVANTA_SNAPSHOT settings of a headless run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>

#include "gdi/drawing_surface.h"
#include "gdi/png_export.h"
#include "orvanta/display.h"
#include "orvanta/script.h"
#include "orvanta/testing.h"
#include "user/script/script_steps.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace orvanta::detail::script {
namespace {

struct Runner {
  std::vector<Step> steps;
  size_t next = 0;
  std::deque<std::function<void()>> later;  // the rest of the step last run
  std::set<int> unconvertible;              // lines of a UTF-8 file Windows-1252 cannot hold
  std::function<void(int, const std::string&)> onFailure;
  std::string snapshotAtEnd;  // written once the input runs out
  bool snapshotWritten = false;
};

Runner& TheRunner() {
  static Runner runner;
  return runner;
}

void Fail(int line, const std::string& message) {
  Runner& runner = TheRunner();
  runner.steps.clear();
  runner.next = 0;
  runner.later.clear();
  runner.unconvertible.clear();
  if (runner.onFailure) {
    const auto handler = runner.onFailure;
    handler(line, message);
    return;
  }
  // The message quotes the session's text; stderr is the host's.
  std::fprintf(stderr, "script: line %d: %s\n", line,
               orvanta::display::Utf8FromWindows1252(message).c_str());
  std::exit(3);
}

// Answers for the boxes the coming step may put up are queued before it
// runs, since a recorded box returns at once.
void QueueAnswersAfter(size_t index) {
  const Runner& runner = TheRunner();
  for (size_t i = index + 1; i < runner.steps.size(); ++i) {
    const Step& s = runner.steps[i];
    if (s.verb == "answer") {
      if (const int id = AnswerId(s.rest)) testing::QueueMessageBoxAnswer(id);
    } else if (s.verb != "expect-message") {
      break;
    }
  }
}

bool RunNextStep() {
  Runner& runner = TheRunner();
  if (!runner.later.empty()) {
    const std::function<void()> part = runner.later.front();
    runner.later.pop_front();
    part();
    return true;
  }
  if (runner.next >= runner.steps.size()) {
    if (!runner.snapshotAtEnd.empty() && !runner.snapshotWritten) {
      runner.snapshotWritten = true;
      if (!orvanta::script::WriteDesktopPng(runner.snapshotAtEnd))
        std::fprintf(stderr, "script: cannot write %s\n", runner.snapshotAtEnd.c_str());
    }
    return false;
  }
  const size_t index = runner.next++;
  const Step step = runner.steps[index];
  if (runner.unconvertible.count(step.line) != 0) {
    Fail(step.line, "the line has characters Windows-1252 lacks");
    return false;
  }
  if (step.verb != "answer" && step.verb != "expect-message") QueueAnswersAfter(index);
  LaterParts later;
  const std::string failure = RunParsedStep(step, Delivery::Post, &later);
  runner.later.assign(later.begin(), later.end());
  if (!failure.empty()) {
    Fail(step.line, failure);
    return false;
  }
  return true;
}

// Well-formed UTF-8: no stray or missing continuation bytes, overlong
// forms, surrogates or code points past U+10FFFF.
bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t length = 0;
    uint32_t smallest = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      smallest = 0x10000;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    uint32_t c = lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3Fu);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

bool HasNonAscii(const std::string& text) {
  for (const char c : text)
    if (static_cast<uint8_t>(c) >= 0x80) return true;
  return false;
}

size_t CodePoints(const std::string& utf8) {
  size_t n = 0;
  for (const char c : utf8) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// A script written on the host is UTF-8; the session speaks Windows-1252.
// Text that is not UTF-8 is taken as Windows-1252 already. Lines with
// characters Windows-1252 has no code for are noted, to fail when reached.
std::string SessionText(const std::string& bytes, std::set<int>& unconvertible) {
  if (!HasNonAscii(bytes) || !IsUtf8(bytes)) return bytes;
  // An editor's byte order mark is no character of the first line.
  const bool marked = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
  std::string out;
  std::istringstream in(marked ? bytes.substr(3) : bytes);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string converted = orvanta::display::Windows1252FromUtf8(line);
    if (converted.size() != CodePoints(line)) unconvertible.insert(number);
    out += converted;
    out += '\n';
  }
  return out;
}

void InstallHook() {
  testing::SetIdleHook([] { return RunNextStep(); });
}

bool ReadEnvironment() {
  const char* script = std::getenv("ORVANTA_SCRIPT");
  const char* snapshot = std::getenv("ORVANTA_SNAPSHOT");
  if (snapshot != nullptr && *snapshot != '\0') TheRunner().snapshotAtEnd = snapshot;
  if (script != nullptr && *script != '\0') {
    if (!orvanta::script::StartFile(script)) {
      std::fprintf(stderr, "script: cannot read %s\n", script);
      std::exit(3);
    }
  } else if (snapshot != nullptr && *snapshot != '\0') {
    InstallHook();
  }
  return true;
}

// A headless run is set up as the layer loads, before the program's loop.
[[maybe_unused]] const bool kEnvironmentRead = ReadEnvironment();

}  // namespace
}  // namespace orvanta::detail::script

namespace orvanta::script {

using namespace orvanta::detail::script;

std::string RunStep(const std::string& text) {
  const std::vector<Step> steps = ParseScript(text);
  if (steps.empty()) return std::string();
  return RunParsedStep(steps.front());
}

void Start(const std::string& text) {
  Runner& runner = TheRunner();
  runner.steps = ParseScript(text);
  runner.next = 0;
  runner.later.clear();
  runner.unconvertible.clear();
  InstallHook();
}

bool StartFile(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  std::set<int> unconvertible;
  const std::string session = SessionText(text.str(), unconvertible);
  Start(session);
  TheRunner().unconvertible = std::move(unconvertible);
  return true;
}

// A step whose parts still wait for their idles counts as not yet run.
int PendingSteps() {
  const Runner& runner = TheRunner();
  const size_t left = runner.steps.size() - std::min(runner.next, runner.steps.size());
  return static_cast<int>(left + (runner.later.empty() ? 0 : 1));
}

void SetFailureHandler(std::function<void(int line, const std::string&)> handler) {
  TheRunner().onFailure = std::move(handler);
}

// The desktop's own pixels, written as they are.
bool WriteDesktopPng(const std::string& hostPath) {
  const detail::Bitmap* desktop = detail::DesktopSurface();
  return desktop != nullptr && detail::WritePngFile(*desktop, hostPath);
}

}  // namespace orvanta::script
