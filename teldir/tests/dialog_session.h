// Dialog sessions as a user works them: steps run whenever the library's
// dialogs wait for input, either script lines of the platform's harness or
// actions a script line cannot say (a click on a list item by its text,
// with Shift held, a click on a scroll arrow).
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "orvanta/input.h"
#include "orvanta/script.h"
#include "system_clock.h"
#include "teldir/teldir.h"
#include "teldir_test_support.h"

namespace teldir_test {

// The caller's buffer, larger than the fields; every byte the library must
// leave alone carries a pattern.
struct CallerBuffer {
  static constexpr char kPattern = '\x5A';
  char bytes[512];

  CallerBuffer() {
    std::memset(bytes, kPattern, sizeof bytes);
    std::strcpy(bytes + kDestinationOffset, "(old)");
    std::strcpy(bytes + kSendTimeOffset, "(old)");
  }
  std::string Destination() const { return Field(kDestinationOffset, kDestinationBytes); }
  std::string SendTime() const { return Field(kSendTimeOffset, kSendTimeBytes); }
  void SetSendTime(const char* text) { std::strcpy(bytes + kSendTimeOffset, text); }
  // Nothing written outside the two fields.
  bool OutsideFieldsIntact() const {
    for (int i = 0; i < static_cast<int>(sizeof bytes); ++i) {
      const bool field = (i >= kDestinationOffset && i < kDestinationOffset + kDestinationBytes) ||
                         (i >= kSendTimeOffset && i < kSendTimeOffset + kSendTimeBytes);
      if (!field && bytes[i] != kPattern) return false;
    }
    return true;
  }

 private:
  std::string Field(int offset, int size) const {
    return std::string(bytes + offset, strnlen(bytes + offset, static_cast<size_t>(size)));
  }
};

class DialogSessionTest : public SessionTest {
 public:
  using SessionTest::Exists;
  using SessionTest::ReadFile;
  using SessionTest::WriteComAppIni;
  using SessionTest::WriteFile;

  void SetUp() override {
    SessionTest::SetUp();
    orvanta::testing::ResetWindowing();
    teldir_fix_clock(1994, 5, 3, 9, 5);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DriverWindow";
    RegisterClass(&wc);
    owner_ = CreateWindow("DriverWindow", "Fax Driver", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, 0, 0,
                          wc.hInstance, nullptr);
    ShowWindow(owner_, SW_SHOWNORMAL);
    orvanta::script::SetFailureHandler(nullptr);
    orvanta::testing::SetNoInputHandler([] { PostQuitMessage(0); });
  }
  void TearDown() override {
    orvanta::testing::SetIdleHook(nullptr);
    orvanta::testing::SetNoInputHandler(nullptr);
    orvanta::testing::ResetWindowing();
    teldir_fix_clock(0, 0, 0, 0, 0);
    SessionTest::TearDown();
  }

  // Script lines of the platform's harness, one step each.
  void Script(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
      const size_t end = text.find('\n', start);
      std::string line = text.substr(start, end == std::string::npos ? end : end - start);
      if (line.find_first_not_of(" \t") != std::string::npos &&
          line[line.find_first_not_of(" \t")] != '#')
        steps_.push_back([line] { return orvanta::script::RunStep(line); });
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  // An action of its own; the empty text when it passed.
  void Do(std::function<std::string()> action) { steps_.push_back(std::move(action)); }

  // Clicks the first item of a list of the active dialog that begins with
  // `prefix` (any case), scrolling it into view first; with Shift or Ctrl
  // held when asked, twice for a double click.
  void ClickItem(int listId, const std::string& prefix, int modifierKey = 0, int clicks = 1) {
    Do([=] {
      const HWND list = GetDlgItem(GetActiveWindow(), listId);
      if (list == 0) return std::string("no list ") + std::to_string(listId);
      const LRESULT index = SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(prefix.c_str()));
      if (index < 0) return "no item " + prefix;
      const int height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
      RECT client{};
      GetClientRect(list, &client);
      const int visible = std::max(1, client.bottom / std::max(1, height));
      int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
      if (index < top || index >= top + visible) {
        SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
      }
      POINT p{8, static_cast<int>(index - top) * height + height / 2};
      ClientToScreen(list, &p);
      if (modifierKey != 0) orvanta::input::Key(modifierKey, true);
      for (int i = 0; i < clicks; ++i) {
        orvanta::input::MouseMove(p.x, p.y);
        orvanta::input::MouseButton(orvanta::input::Button::Left, true);
        orvanta::input::MouseButton(orvanta::input::Button::Left, false);
      }
      if (modifierKey != 0) orvanta::input::Key(modifierKey, false);
      return std::string();
    });
  }
  // Clicks the upper or the lower arrow of a vertical scroll bar.
  void ClickArrow(int barId, bool upper) {
    Do([=] {
      const HWND bar = GetDlgItem(GetActiveWindow(), barId);
      if (bar == 0) return std::string("no scroll bar ") + std::to_string(barId);
      RECT r{};
      GetWindowRect(bar, &r);
      return orvanta::script::RunStep("click " + std::to_string((r.left + r.right) / 2) + " " +
                                      std::to_string(upper ? r.top + 2 : r.bottom - 3));
    });
  }
  // Clicks into the edit field of a combo box.
  void ClickComboField(int comboId) { Script("click " + std::to_string(comboId)); }
  // Replaces the text of an edit field as a user would: click, select all,
  // type.
  void SetField(int id, const std::string& text) {
    Script("click " + std::to_string(id) + "\nkey Home\nkey Shift+End\nkey Delete");
    if (!text.empty()) Script("type " + text);
  }
  // Checks something of the running session.
  void Check(std::function<std::string()> check) { Do(std::move(check)); }
  // From this step on, chosen calls fail (after `skip` that succeed), until
  // StopFailing.
  void FailFromHere(orvanta::testing::Fault kind, int skip, int count) {
    Do([=] {
      orvanta::testing::InjectFault(kind, skip, count);
      return std::string();
    });
  }
  void StopFailing() {
    Do([] {
      orvanta::testing::ClearFaults();
      return std::string();
    });
  }

  // Runs the queued steps from the idle hook while `call` runs the dialog.
  // A failed step ends the session; every step must have run.
  template <typename Call>
  auto Run(Call call) {
    size_t next = 0;
    failure_.clear();
    orvanta::testing::SetIdleHook([&] {
      if (!failure_.empty() || next >= steps_.size()) return false;
      const size_t index = next++;
      std::string failed = steps_[index]();
      if (!failed.empty()) failure_ = "step " + std::to_string(index + 1) + ": " + failed;
      // Wakes the loop that waits, so that a dialog or box the step ended
      // leaves its loop before the next step runs.
      PostMessage(owner_, WM_NULL, 0, 0);
      return failure_.empty();
    });
    auto result = call();
    orvanta::testing::SetIdleHook(nullptr);
    EXPECT_EQ(failure_, "");
    EXPECT_EQ(next, steps_.size()) << "steps left when the dialog ended";
    steps_.clear();
    return result;
  }
  int RunTransmissionParams(CallerBuffer* buffer) {
    return Run([&] { return GETTRANSMISSIONPARAMS(owner_, buffer ? buffer->bytes : nullptr); });
  }

  // Every message box text shown so far, in order.
  static std::vector<std::string> MessageTexts() {
    std::vector<std::string> texts;
    for (const auto& box : orvanta::testing::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // The text of a control of the active window.
  static std::string TextOf(int id) {
    char text[512] = {};
    GetDlgItemText(GetActiveWindow(), id, text, sizeof text);
    return text;
  }
  static std::string Expect(int id, const std::string& want) {
    const std::string got = TextOf(id);
    return got == want ? std::string() : "control " + std::to_string(id) + " shows \"" + got + "\"";
  }

  HWND owner_ = 0;
  std::vector<std::function<std::string()>> steps_;
  std::string failure_;
};

}  // namespace teldir_test
