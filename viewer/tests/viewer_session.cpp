#include "viewer/tests/viewer_session.h"

#include "orvanta/host.h"
#include "orvanta/script.h"
#include "orvanta/testing.h"
#include "platform/tests/golden_picture.h"
#include "viewer/shell/button_bar.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/startup.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace viewer_session {

using namespace fax_fixtures;

void ViewerSession::SetUp() {
  FaxTest::SetUp();
  RegisterViewerModule();
}

void ViewerSession::TearDown() {
  orvanta::testing::SetIdleHook(nullptr);
  orvanta::testing::SetNoInputHandler(nullptr);
  orvanta::testing::ResetWindowing();
  FaxTest::TearDown();
}

int ViewerSession::Run(std::string commandLine, std::vector<Step> steps) {
  // A run before this one may have left its windows' quit messages.
  orvanta::testing::ResetWindowing();
  size_t next = 0;
  orvanta::testing::SetIdleHook([&]() -> bool {
    if (next >= steps.size()) return false;
    const Step& step = steps[next++];
    if (const auto* text = std::get_if<std::string>(&step)) {
      const std::string failure = orvanta::script::RunStep(*text);
      EXPECT_EQ(failure, "") << "step " << next << ": " << *text;
    } else {
      std::get<std::function<void()>>(step)();
    }
    return true;
  });
  // Once the steps are used up the viewer is told to end, quietly.
  orvanta::testing::SetNoInputHandler([] { PostQuitMessage(0); });
  const int status = ViewerWinMain(g_ViewerState.instance, 0, commandLine.data(), SW_SHOWNORMAL);
  EXPECT_EQ(next, steps.size()) << "the viewer ended before every step had run";
  orvanta::testing::SetIdleHook(nullptr);
  return status;
}

Step ViewerSession::Post(WORD command) {
  return std::function<void()>([command] { PostMessage(MainWindow(), WM_COMMAND, command, 0); });
}

Step ViewerSession::Send(WORD command) {
  return std::function<void()>([command] { SendMessage(MainWindow(), WM_COMMAND, command, 0); });
}

HWND ViewerSession::MainWindow() { return g_ViewerState.FaxDocument.mainWindow; }

RECT ViewerSession::ClientOfImage() {
  RECT client;
  GetClientRect(g_ViewerState.FaxDocument.imageWindow, &client);
  return client;
}

bool ViewerSession::SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::function<void()> ViewerSession::ClickBarButton(int id) {
  return [id] {
    RECT r;
    GetWindowRect(GetDlgItem(g_ViewerState.buttonBar.dialog, id), &r);
    const std::string step = "click " + std::to_string((r.left + r.right) / 2) + " " +
                             std::to_string((r.top + r.bottom) / 2);
    EXPECT_EQ(orvanta::script::RunStep(step), "") << step;
  };
}

std::string ViewerSession::Title() {
  char text[256];
  const int n = GetWindowText(MainWindow(), text, sizeof text);
  return std::string(text, static_cast<size_t>(n > 0 ? n : 0));
}

UINT ViewerSession::MenuState(WORD id) {
  return GetMenuState(GetMenu(MainWindow()), id, MF_BYCOMMAND);
}

Image ViewerSession::ShownPixels() {
  const HWND window = g_ViewerState.FaxDocument.imageWindow;
  RECT client;
  GetClientRect(window, &client);
  const HBITMAP copy = golden_picture::ClientBitmap(window);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = client.right;
  info.bmiHeader.biHeight = client.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  const size_t stride = (static_cast<size_t>(client.right) * 3 + 3) / 4 * 4;
  std::vector<BYTE> bits(stride * static_cast<size_t>(client.bottom));
  const HDC screen = GetDC(0);
  GetDIBits(screen, copy, 0, static_cast<UINT>(client.bottom), bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  DeleteObject(copy);
  Image image(client.right, client.bottom);
  for (int y = 0; y < client.bottom; ++y) {
    const BYTE* row = bits.data() + stride * static_cast<size_t>(client.bottom - 1 - y);
    for (int x = 0; x < client.right; ++x)
      if (row[x * 3] < 128 && row[x * 3 + 1] < 128 && row[x * 3 + 2] < 128) image.SetPixel(x, y);
  }
  return image;
}

std::string ViewerSession::DosName(const std::string& hostPath) {
  return orvanta::DosPathOf(hostPath);
}

std::string ViewerSession::Sample() { return std::string(ORVANTA_SAMPLES_DIR) + "/letter.tif"; }

}  // namespace viewer_session
