// Two programs in one session: a second task started by WinExec runs its
// own loop on its own thread, one task at a time, handing over where it
// waits, on the one desktop.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvanta/script.h"
#include "orvanta/tasks.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace window_test;

constexpr UINT WM_ASK = WM_USER + 1;       // answers wParam + lParam
constexpr UINT WM_ASK_BACK = WM_USER + 2;  // asks the window in wParam, adds 1
constexpr UINT WM_NOTE = WM_USER + 3;      // noted with the task it ran on
constexpr UINT WM_ALLOCATE = WM_USER + 4;  // memory blocks and a timer of its own
constexpr UINT WM_POLL_ME = WM_USER + 5;   // posts WM_ANSWER to the window in wParam
constexpr UINT WM_ANSWER = WM_USER + 6;
constexpr UINT WM_MAKE_GDI = WM_USER + 7;  // GDI objects of its own, in the record in lParam

// What the instances of the second program saw. Only the running task
// touches it: the session lock keeps the threads apart.
struct Instance {
  HINSTANCE instance = 0;
  HINSTANCE previous = 0;
  HWND window = 0;
};
struct SecondProgram {
  std::vector<Instance> instances;
  std::vector<std::pair<UINT, HTASK>> seen;
  std::vector<std::pair<WPARAM, LPARAM>> activateApp;
  int paints = 0;
};

// What the second program made: left to the end of its task, selected into
// a DC of the first task, and put on the clipboard.
struct MadeObjects {
  HDC firstTaskDc = 0;  // given
  HBRUSH brush = 0;
  HPEN pen = 0;
  HFONT font = 0;
  HRGN region = 0;
  HDC dc = 0;
  HBITMAP selected = 0;  // into its own DC
  HBRUSH lent = 0;       // selected into the first task's DC
  HBITMAP clipboard = 0;
};

SecondProgram& Second() {
  static SecondProgram state;
  return state;
}

LRESULT CALLBACK SecondProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ASK: return static_cast<LRESULT>(wParam) + lParam;
    case WM_ASK_BACK: return SendMessage(static_cast<HWND>(wParam), WM_ASK, 40, 1) + 1;
    case WM_NOTE: Second().seen.emplace_back(message, GetCurrentTask()); return 0;
    case WM_ALLOCATE: {
      SetTimer(hwnd, 1, 60000, nullptr);
      return MAKELONG(GlobalAlloc(GMEM_MOVEABLE, 4096), LocalAlloc(LMEM_MOVEABLE, 64));
    }
    case WM_POLL_ME: PostMessage(static_cast<HWND>(wParam), WM_ANSWER, 0, 42); return 0;
    case WM_MAKE_GDI: {
      auto& made = *reinterpret_cast<MadeObjects*>(lParam);
      made.brush = CreateSolidBrush(RGB(1, 2, 3));
      made.pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
      made.font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
      made.region = CreateRectRgn(0, 0, 5, 5);
      made.dc = CreateCompatibleDC(0);
      made.selected = CreateCompatibleBitmap(made.dc, 8, 8);
      SelectObject(made.dc, made.selected);
      SelectObject(made.dc, GetStockObject(BLACK_BRUSH));
      made.lent = CreateSolidBrush(RGB(7, 8, 9));
      SelectObject(made.firstTaskDc, made.lent);
      made.clipboard = CreateBitmap(8, 8, 1, 1, nullptr);
      if (OpenClipboard(hwnd)) {
        EmptyClipboard();
        SetClipboardData(CF_BITMAP, made.clipboard);
        CloseClipboard();
      }
      return 0;
    }
    case WM_ACTIVATEAPP: Second().activateApp.emplace_back(wParam, lParam); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      ++Second().paints;
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(7); return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// "TASKB.EXE X Y": a window at X, Y with a navy client area.
int SecondMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  if (previous == 0) {
    WNDCLASS wc{};
    wc.lpfnWndProc = SecondProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_HIGHLIGHT + 1);
    wc.lpszClassName = "TASKB";
    if (RegisterClass(&wc) == 0) return 1;
  }
  int x = 300;
  int y = 200;
  std::sscanf(commandLine, "%d %d", &x, &y);
  const HWND window =
      CreateWindow("TASKB", "Task B", WS_OVERLAPPEDWINDOW, x, y, 200, 150, 0, 0, instance, nullptr);
  if (window == 0) return 2;
  Second().instances.push_back(Instance{instance, previous, window});
  ShowWindow(window, show);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

class UserTasks : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    static const bool registered =
        orvanta::tasks::RegisterProgram("TASKB.EXE", SecondMain, nullptr);
    ASSERT_TRUE(registered);
    Second() = SecondProgram{};
    first_ = CreateWindow("TESTWND", "Task A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                          0, 0, kInstance, nullptr);
    ASSERT_NE(first_, 0);
  }

  // Starts the second program; WinExec returns once it waits for input.
  HWND StartSecond(const char* line = "TASKB.EXE 300 200") {
    const size_t before = Second().instances.size();
    EXPECT_GE(WinExec(line, SW_SHOWNORMAL), 32u);
    if (Second().instances.size() != before + 1) return 0;
    return Second().instances.back().window;
  }

  // Lets the other tasks run (PeekMessage yields) until only this one is
  // left; false when they do not end.
  static bool PumpUntilAlone() {
    for (int i = 0; i < 1000 && orvanta::tasks::TaskCount() > 1; ++i) Drain();
    return orvanta::tasks::TaskCount() == 1;
  }

  HWND first_ = 0;
};

TEST_F(UserTasks, BroadcastsReachTheWindowsOfEveryTask) {
  const HWND second = StartSecond();
  ASSERT_TRUE(IsWindow(second));
  EXPECT_EQ(orvanta::tasks::TaskCount(), 2);
  const HTASK secondTask = GetWindowTask(second);
  EXPECT_NE(secondTask, GetCurrentTask());
  EXPECT_EQ(GetWindowTask(first_), GetCurrentTask());

  // A sent broadcast has run in both tasks when it returns.
  SendMessage(HWND_BROADCAST, WM_NOTE, 0, 0);
  EXPECT_EQ(Filtered({WM_NOTE}).size(), 1u);
  ASSERT_EQ(Second().seen.size(), 1u);
  EXPECT_EQ(Second().seen[0].second, secondTask);

  // A posted one is in both queues; the second task takes it while this
  // one waits.
  PostMessage(HWND_BROADCAST, WM_NOTE, 1, 0);
  Drain();
  EXPECT_EQ(Filtered({WM_NOTE}).size(), 2u);
  ASSERT_EQ(Second().seen.size(), 2u);
  EXPECT_EQ(Second().seen[1].second, secondTask);
}

TEST_F(UserTasks, SendMessageAcrossTasksReturnsTheOtherProceduresResult) {
  const HWND second = StartSecond();
  ASSERT_NE(second, 0);
  bool inSendDuringNestedCall = false;
  Answers() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_ASK) return std::nullopt;
    inSendDuringNestedCall = InSendMessage() != FALSE;
    return static_cast<LRESULT>(wParam) + lParam;
  };
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
  } const cases[] = {
      {WM_ASK, 20, 22, 42},
      // The second task sends back to this one while this one waits for it.
      {WM_ASK_BACK, static_cast<WPARAM>(first_), 0, 42},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendMessage(second, c.message, c.wParam, c.lParam), c.result);
  EXPECT_TRUE(inSendDuringNestedCall);
  EXPECT_FALSE(InSendMessage());
}

TEST_F(UserTasks, PollingTaskSeesThePostedAnswerOfTheOther) {
  const HWND second = StartSecond();
  ASSERT_NE(second, 0);
  ASSERT_TRUE(PostMessage(second, WM_POLL_ME, first_, 0));
  MSG msg{};
  int polls = 0;
  while (!PeekMessage(&msg, first_, WM_ANSWER, WM_ANSWER, PM_REMOVE) && polls < 1000) ++polls;
  EXPECT_EQ(msg.message, WM_ANSWER);
  EXPECT_EQ(msg.lParam, 42);
  EXPECT_LE(polls, 2);
}

const DialogItem kOkItem[] = {{IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON, 10, 10, 40, 14}};
const DialogResource kModal{nullptr, 0,       WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                            20,      20,      80,
                            40,      "Modal", nullptr,
                            nullptr, 0,       nullptr,
                            kOkItem, 1};

HWND& ModalDialog() {
  static HWND dialog = 0;
  return dialog;
}

BOOL CALLBACK ModalProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) ModalDialog() = dialog;
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(UserTasks, ModalDialogInOneTaskLetsTheOtherPaint) {
  const HWND second = StartSecond();
  ASSERT_NE(second, 0);
  Drain();
  const int before = Second().paints;
  InvalidateRect(second, nullptr, TRUE);
  // The idle hook runs only once the whole session waits: by then the
  // second task has painted, though this one never left its dialog.
  int paintsWhileModal = -1;
  orvanta::testing::SetIdleHook([&] {
    paintsWhileModal = Second().paints;
    EndDialog(ModalDialog(), 5);
    return true;
  });
  EXPECT_EQ(DialogBoxIndirectParam(kInstance, &kModal, first_, ModalProc, 0), 5);
  orvanta::testing::SetIdleHook(nullptr);
  EXPECT_EQ(paintsWhileModal, before + 1);
}

// The desktop as a P6 picture, through netpbm.
struct Picture {
  int width = 0;
  int height = 0;
  std::string pixels;
  COLORREF At(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return RGB(static_cast<BYTE>(pixels[at]), static_cast<BYTE>(pixels[at + 1]),
               static_cast<BYTE>(pixels[at + 2]));
  }
};

Picture ReadPng(const fs::path& png) {
  const fs::path ppm = fs::path(png).replace_extension(".ppm");
  Picture picture;
  if (std::system(("pngtopnm '" + png.string() + "' > '" + ppm.string() + "'").c_str()) != 0)
    return picture;
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> picture.width >> picture.height >> maxValue;
  in.get();
  picture.pixels.assign(std::istreambuf_iterator<char>(in), {});
  if (magic != "P6" || maxValue != 255 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 3)
    picture = Picture{};
  return picture;
}

TEST_F(UserTasks, DesktopSnapshotShowsTheWindowsOfBothTasks) {
  const HWND second = StartSecond("TASKB.EXE 400 300");
  ASSERT_NE(second, 0);
  Drain();
  const fs::path png = fs::path(::testing::TempDir()) / "tasks-desktop.png";
  ASSERT_TRUE(orvanta::script::WriteDesktopPng(png.string()));
  const Picture desktop = ReadPng(png);
  ASSERT_GT(desktop.width, 0);
  struct Case {
    HWND window;
    int colour;
  } const cases[] = {{first_, COLOR_WINDOW}, {second, COLOR_HIGHLIGHT}};
  for (const Case& c : cases) {
    RECT client;
    GetClientRect(c.window, &client);
    POINT middle{client.right / 2, client.bottom / 2};
    ClientToScreen(c.window, &middle);
    EXPECT_EQ(desktop.At(middle.x, middle.y), GetSysColor(c.colour));
  }
}

TEST_F(UserTasks, TaskThatEndsFreesItsWindowsTimersMemoryAndModule) {
  const int blocksBefore = orvanta::testing::LiveGlobalBlocks();
  const HWND second = StartSecond();
  ASSERT_NE(second, 0);
  const auto blocks = static_cast<DWORD>(SendMessage(second, WM_ALLOCATE, 0, 0));
  const HGLOBAL block = LOWORD(blocks);
  const HLOCAL local = HIWORD(blocks);
  ASSERT_NE(block, 0);
  ASSERT_NE(local, 0);
  EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocksBefore + 1);
  const HMODULE module = GetModuleHandle("TASKB.EXE");
  ASSERT_NE(module, 0);
  EXPECT_EQ(GetModuleUsage(module), 1);
  const HTASK task = GetWindowTask(second);
  EXPECT_TRUE(IsTask(task));

  PostMessage(second, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntilAlone());
  EXPECT_FALSE(IsWindow(second));
  EXPECT_FALSE(IsTask(task));
  EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocksBefore);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(LocalLock(local), nullptr);
  EXPECT_FALSE(KillTimer(second, 1));
  EXPECT_EQ(GetModuleHandle("TASKB.EXE"), 0);
  EXPECT_EQ(GetModuleUsage(module), 0);
  // The program's class went with its module; a new start registers it anew.
  EXPECT_NE(StartSecond(), 0);
}

// The WM_ACTIVATEAPP the first task's windows got.
std::vector<Logged> ActivateAppLog() {
  std::vector<Logged> seen;
  for (const Logged& m : Log())
    if (m.message == WM_ACTIVATEAPP) seen.push_back(m);
  return seen;
}

// The task that activation leaves hears WM_ACTIVATEAPP FALSE, the one it
// goes to TRUE, each naming the other.
TEST_F(UserTasks, ActivationMovingBetweenTasksIsToldToBoth) {
  SetActiveWindow(first_);
  Log().clear();
  const HWND second = StartSecond();
  ASSERT_NE(second, 0);
  const HTASK mine = GetCurrentTask();
  const HTASK other = GetWindowTask(second);
  ASSERT_EQ(GetActiveWindow(), second);
  auto toFirst = ActivateAppLog();
  ASSERT_EQ(toFirst.size(), 1u);
  EXPECT_EQ(toFirst[0].wParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(toFirst[0].lParam, static_cast<LPARAM>(other));
  ASSERT_EQ(Second().activateApp.size(), 1u);
  EXPECT_EQ(Second().activateApp[0], std::make_pair(WPARAM{TRUE}, static_cast<LPARAM>(mine)));

  Log().clear();
  SetActiveWindow(first_);
  Drain();
  toFirst = ActivateAppLog();
  ASSERT_EQ(toFirst.size(), 1u);
  EXPECT_EQ(toFirst[0].wParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(toFirst[0].lParam, static_cast<LPARAM>(other));
  ASSERT_EQ(Second().activateApp.size(), 2u);
  EXPECT_EQ(Second().activateApp[1], std::make_pair(WPARAM{FALSE}, static_cast<LPARAM>(mine)));

  // Within one task nothing is said.
  const HWND another = CreateWindow("TESTWND", "Task A too", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30,
                                    30, 100, 80, 0, 0, kInstance, nullptr);
  Log().clear();
  SetActiveWindow(another);
  EXPECT_TRUE(ActivateAppLog().empty());
  EXPECT_EQ(Second().activateApp.size(), 2u);
  PostMessage(second, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntilAlone());
}

// A task's GDI objects and DCs go with it; what a DC of another task holds
// selected, the clipboard's bitmap and the stock objects stay.
TEST_F(UserTasks, TaskThatEndsFreesItsGdiObjectsButNotWhatOthersStillUse) {
  const HBRUSH stock = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const HDC mine = CreateCompatibleDC(0);
  // A first run fills the session's own caches (the system colours' brushes).
  ASSERT_NE(StartSecond(), 0);
  PostMessage(Second().instances.back().window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntilAlone());
  const int objectsBefore = orvanta::testing::LiveGdiObjects();
  const HWND second = StartSecond();
  ASSERT_NE(second, 0);
  MadeObjects made;
  made.firstTaskDc = mine;
  SendMessage(second, WM_MAKE_GDI, 0, reinterpret_cast<LPARAM>(&made));
  ASSERT_NE(made.dc, 0);
  ASSERT_NE(made.clipboard, 0);

  PostMessage(second, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntilAlone());
  for (HGDIOBJ gone : {HGDIOBJ(made.brush), HGDIOBJ(made.pen), HGDIOBJ(made.font),
                       HGDIOBJ(made.region), HGDIOBJ(made.selected)})
    EXPECT_EQ(GetObjectType(gone), 0) << gone;
  EXPECT_EQ(GetObjectType(made.dc), 0);
  EXPECT_EQ(GetObjectType(made.lent), OBJ_BRUSH) << "selected into my DC";
  EXPECT_EQ(GetObjectType(stock), OBJ_BRUSH);
  ASSERT_TRUE(OpenClipboard(first_));
  EXPECT_EQ(GetClipboardData(CF_BITMAP), made.clipboard);
  EXPECT_EQ(GetObjectType(made.clipboard), OBJ_BITMAP);
  EmptyClipboard();
  CloseClipboard();
  SelectObject(mine, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(made.lent));
  EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objectsBefore);
  DeleteDC(mine);
}

TEST_F(UserTasks, SecondInstanceIsGivenThePreviousAndSharesTheClasses) {
  const HWND first = StartSecond("TASKB.EXE 300 200");
  const HWND second = StartSecond("TASKB.EXE 340 240");
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  const Instance one = Second().instances[0];
  const Instance two = Second().instances[1];
  EXPECT_EQ(one.previous, 0);
  EXPECT_EQ(two.previous, one.instance);
  EXPECT_NE(two.instance, one.instance);
  const HMODULE module = GetModuleHandle("taskb");
  EXPECT_EQ(module, one.instance);
  EXPECT_EQ(GetModuleUsage(module), 2);
  EXPECT_EQ(GetModuleUsage(two.instance), 2);
  EXPECT_NE(GetWindowTask(first), GetWindowTask(second));

  // The first instance ends; the class it registered stays for the second.
  PostMessage(first, WM_CLOSE, 0, 0);
  for (int i = 0; i < 100 && IsWindow(first); ++i) Drain();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(orvanta::tasks::TaskCount(), 2);
  EXPECT_EQ(GetModuleUsage(module), 1);
  EXPECT_EQ(SendMessage(second, WM_ASK, 1, 2), 3);
  PostMessage(second, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntilAlone());
  EXPECT_EQ(GetModuleHandle("TASKB.EXE"), 0);
}

TEST_F(UserTasks, ScriptRunsWhenEveryTaskWaitsAndActsOnTheActiveWindowOfAnyTask) {
  const HWND second = StartSecond();
  ASSERT_NE(second, 0);
  ASSERT_EQ(GetActiveWindow(), second);
  std::vector<std::string> failures;
  orvanta::script::SetFailureHandler([&](int line, const std::string& message) {
    failures.push_back(std::to_string(line) + ": " + message);
  });
  orvanta::script::Start("expect-title Task B\nclose\nexpect-title Task A\n");
  // This task waits in its loop; the script closes the other task's
  // window, and the session ends when the input runs out.
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  orvanta::script::SetFailureHandler(nullptr);
  EXPECT_EQ(failures, std::vector<std::string>{});
  EXPECT_EQ(orvanta::script::PendingSteps(), 0);
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(orvanta::tasks::TaskCount(), 1);
}

TEST_F(UserTasks, SessionEndsWhenItsLastTaskEnds) {
  const HWND second = StartSecond();
  ASSERT_NE(second, 0);
  // The first program is done; the other still runs until its window is
  // closed, and only then is the session over.
  orvanta::script::Start("expect-title Task B\nclose\n");
  orvanta::tasks::EndMainTask();
  EXPECT_EQ(orvanta::script::PendingSteps(), 0);
  EXPECT_EQ(orvanta::tasks::TaskCount(), 1);
  EXPECT_FALSE(IsWindow(second));
  EXPECT_FALSE(IsWindow(first_));
}

}  // namespace
