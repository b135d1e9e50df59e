// Running a script from the idle hook, and the ORVANTA_SCRIPT and
// ORVANTA_SNAPSHOT settings of a headless run.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "user/script/script_steps.h"
#include "win16/gdi.h"
#include "win16/script.h"
#include "win16/snapshot.h"
#include "win16/testing.h"
#include "win16/user.h"

namespace win16::detail::script {
namespace {

struct Runner {
  std::vector<Step> steps;
  size_t next = 0;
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
  if (runner.onFailure) {
    const auto handler = runner.onFailure;
    handler(line, message);
    return;
  }
  std::fprintf(stderr, "script: line %d: %s\n", line, message.c_str());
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
  if (runner.next >= runner.steps.size()) {
    if (!runner.snapshotAtEnd.empty() && !runner.snapshotWritten) {
      runner.snapshotWritten = true;
      if (!win16::script::WriteDesktopPng(runner.snapshotAtEnd))
        std::fprintf(stderr, "script: cannot write %s\n", runner.snapshotAtEnd.c_str());
    }
    return false;
  }
  const size_t index = runner.next++;
  const Step step = runner.steps[index];
  if (step.verb != "answer" && step.verb != "expect-message") QueueAnswersAfter(index);
  const std::string failure = RunParsedStep(step, Delivery::Post);
  if (!failure.empty()) {
    Fail(step.line, failure);
    return false;
  }
  return true;
}

void InstallHook() { testing::SetIdleHook([] { return RunNextStep(); }); }

bool ReadEnvironment() {
  const char* script = std::getenv("ORVANTA_SCRIPT");
  const char* snapshot = std::getenv("ORVANTA_SNAPSHOT");
  if (snapshot != nullptr && *snapshot != '\0') TheRunner().snapshotAtEnd = snapshot;
  if (script != nullptr && *script != '\0') {
    if (!win16::script::StartFile(script)) {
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
}  // namespace win16::detail::script

namespace win16::script {

using namespace win16::detail::script;

std::string RunStep(const std::string& text) {
  const std::vector<Step> steps = ParseScript(text);
  if (steps.empty()) return std::string();
  return RunParsedStep(steps.front());
}

void Start(const std::string& text) {
  Runner& runner = TheRunner();
  runner.steps = ParseScript(text);
  runner.next = 0;
  InstallHook();
}

bool StartFile(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  Start(text.str());
  return true;
}

int PendingSteps() {
  const Runner& runner = TheRunner();
  return static_cast<int>(runner.steps.size() - std::min(runner.next, runner.steps.size()));
}

void SetFailureHandler(std::function<void(int line, const std::string&)> handler) {
  TheRunner().onFailure = std::move(handler);
}

bool WriteDesktopPng(const std::string& hostPath) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  const HDC screen = GetDC(0);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  bool ok = false;
  if (memory != 0 && bitmap != 0) {
    const HGDIOBJ old = SelectObject(memory, bitmap);
    ok = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != FALSE;
    SelectObject(memory, old);
    ok = ok && WriteBitmapPng(bitmap, hostPath);
  }
  if (bitmap != 0) DeleteObject(bitmap);
  if (memory != 0) DeleteDC(memory);
  ReleaseDC(0, screen);
  return ok;
}

}  // namespace win16::script
