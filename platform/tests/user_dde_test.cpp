// A DDE conversation between two windows of the session: initiate by
// broadcast, execute a command in shared memory, acknowledge, terminate;
// and the answers a server cannot or does not give.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "orvanta/host.h"
#include "orvanta/tasks.h"
#include "window_test_support.h"

namespace {

struct Conversation {
  HWND server = 0;
  HWND client = 0;
  HWND partnerOfClient = 0;  // who acknowledged the initiate
  std::vector<std::string> executed;
  HGLOBAL acknowledgedCommands = 0;
  WORD acknowledgedStatus = 0;
  bool clientTerminated = false;
  bool serverTerminated = false;
  int initiatesSeen = 0;
};

Conversation& Talk() {
  static Conversation conversation;
  return conversation;
}

std::string AtomName(ATOM atom) {
  char name[64] = {};
  GlobalGetAtomName(atom, name, sizeof name);
  return name;
}

LRESULT CALLBACK ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DDE_INITIATE: {
      ++Talk().initiatesSeen;
      const auto from = static_cast<HWND>(wParam);
      if (from == hwnd) return 0;
      if (AtomName(LOWORD(static_cast<DWORD>(lParam))) != "VIEWER" ||
          AtomName(HIWORD(static_cast<DWORD>(lParam))) != "System")
        return 0;
      // The server answers with atoms of its own; the client deletes them.
      SendMessage(from, WM_DDE_ACK, hwnd,
                  static_cast<LPARAM>(MAKELONG(GlobalAddAtom("VIEWER"), GlobalAddAtom("System"))));
      return 0;
    }
    case WM_DDE_EXECUTE: {
      const HGLOBAL commands = HIWORD(static_cast<DWORD>(lParam));
      const auto* text = static_cast<const char*>(GlobalLock(commands));
      WORD status = 0;
      if (text != nullptr) {
        Talk().executed.emplace_back(text);
        GlobalUnlock(commands);
        status = DDE_FACK;
      }
      PostMessage(static_cast<HWND>(wParam), WM_DDE_ACK, hwnd,
                  static_cast<LPARAM>(MAKELONG(status, commands)));
      return 0;
    }
    case WM_DDE_TERMINATE:
      Talk().serverTerminated = true;
      PostMessage(static_cast<HWND>(wParam), WM_DDE_TERMINATE, hwnd, 0);
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DDE_INITIATE: ++Talk().initiatesSeen; return 0;
    case WM_DDE_ACK:
      if (Talk().partnerOfClient == 0) {
        Talk().partnerOfClient = static_cast<HWND>(wParam);
        GlobalDeleteAtom(LOWORD(static_cast<DWORD>(lParam)));
        GlobalDeleteAtom(HIWORD(static_cast<DWORD>(lParam)));
      } else {
        Talk().acknowledgedStatus = LOWORD(static_cast<DWORD>(lParam));
        Talk().acknowledgedCommands = HIWORD(static_cast<DWORD>(lParam));
      }
      return 0;
    case WM_DDE_TERMINATE: Talk().clientTerminated = true; return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class UserDde : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Talk() = Conversation{};
    const std::pair<const char*, WNDPROC> classes[] = {
        {"DDESERVER", ServerProc}, {"DDECLIENT", ClientProc}, {"DDESILENT", DefWindowProc}};
    for (const auto& [name, proc] : classes) {
      WNDCLASS wc{};
      wc.lpfnWndProc = proc;
      wc.hInstance = window_test::kInstance;
      wc.lpszClassName = name;
      ASSERT_NE(RegisterClass(&wc), 0);
    }
  }
};

TEST_F(UserDde, ExecuteConversation) {
  // A second top-level window that is not a server sees the broadcast too.
  ASSERT_NE(Popup(0, 0, 50, 50), 0);
  Talk().server = CreateWindow("DDESERVER", "server", WS_OVERLAPPEDWINDOW, 10, 10, 100, 100, 0, 0,
                               window_test::kInstance, nullptr);
  Talk().client = CreateWindow("DDECLIENT", "client", WS_OVERLAPPEDWINDOW, 20, 20, 100, 100, 0, 0,
                               window_test::kInstance, nullptr);
  ASSERT_NE(Talk().server, 0);
  ASSERT_NE(Talk().client, 0);

  const ATOM application = GlobalAddAtom("VIEWER");
  const ATOM topic = GlobalAddAtom("System");
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, Talk().client,
              static_cast<LPARAM>(MAKELONG(application, topic)));
  GlobalDeleteAtom(application);
  GlobalDeleteAtom(topic);
  EXPECT_EQ(Talk().initiatesSeen, 2);
  ASSERT_EQ(Talk().partnerOfClient, Talk().server);

  const char command[] = "[Open(\"C:\\\\FAX\\\\PAGE1.TIF\")]";
  const HGLOBAL commands = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof command);
  ASSERT_NE(commands, 0);
  std::memcpy(GlobalLock(commands), command, sizeof command);
  GlobalUnlock(commands);
  ASSERT_TRUE(PostMessage(Talk().server, WM_DDE_EXECUTE, Talk().client,
                          static_cast<LPARAM>(MAKELONG(0, commands))));
  Drain();
  ASSERT_EQ(Talk().executed, std::vector<std::string>{command});
  EXPECT_EQ(Talk().acknowledgedStatus, DDE_FACK);
  // The handle came back through 16 bits of lParam and still names the block.
  ASSERT_EQ(Talk().acknowledgedCommands, commands);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(Talk().acknowledgedCommands)), command);
  GlobalUnlock(commands);
  EXPECT_EQ(GlobalFree(commands), 0);

  PostMessage(Talk().server, WM_DDE_TERMINATE, Talk().client, 0);
  Drain();
  EXPECT_TRUE(Talk().serverTerminated);
  EXPECT_TRUE(Talk().clientTerminated);
  // Both names are gone from the atom table once every side deleted them.
  EXPECT_EQ(GlobalFindAtom("VIEWER"), 0);
}

// A server that takes requests and never answers: a window of a task of
// its own, which ends when told.
int SilentServerMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = "SILENTSRV";
  RegisterClass(&wc);
  Talk().server = CreateWindow("SILENTSRV", "silent", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0,
                               instance, nullptr);
  MSG msg;
  while (IsWindow(Talk().server) && GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  return 0;
}

HGLOBAL Commands(const char* text) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, std::strlen(text) + 1);
  std::strcpy(static_cast<char*>(GlobalLock(block)), text);
  GlobalUnlock(block);
  return block;
}

// Polls for the answer as a client does after WM_DDE_EXECUTE; false when
// none came within `limit`.
bool PollForAck(HWND client, MSG& ack, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end)
    if (PeekMessage(&ack, client, WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE)) return true;
  return false;
}

TEST_F(UserDde, AnswerThatCannotComeIsGivenAsANegativeAckAtOnce) {
  static const bool registered =
      orvanta::tasks::RegisterProgram("SILENTSRV.EXE", SilentServerMain, nullptr);
  ASSERT_TRUE(registered);
  const HWND client = CreateWindow("DDECLIENT", "client", WS_OVERLAPPEDWINDOW, 20, 20, 100, 100, 0,
                                   0, window_test::kInstance, nullptr);
  enum class Server { NeverThere, DestroyedUnread, TaskEnded };
  for (const Server kind : {Server::NeverThere, Server::DestroyedUnread, Server::TaskEnded}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Talk().server = 0;
    if (kind == Server::NeverThere) {
      Talk().server = CreateWindow("DDESILENT", "gone", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0,
                                   window_test::kInstance, nullptr);
      DestroyWindow(Talk().server);
    } else if (kind == Server::DestroyedUnread) {
      Talk().server = CreateWindow("DDESILENT", "silent", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0,
                                   window_test::kInstance, nullptr);
    } else if (kind == Server::TaskEnded) {
      ASSERT_GE(WinExec("SILENTSRV.EXE", SW_SHOWNORMAL), 32u);
    }
    const HWND server = Talk().server;
    const HGLOBAL commands = Commands("[Open()]");
    const BOOL posted = PostMessage(server, WM_DDE_EXECUTE, client, MAKELONG(0, commands));
    EXPECT_EQ(posted, kind == Server::NeverThere ? FALSE : TRUE);
    if (kind == Server::DestroyedUnread) DestroyWindow(server);
    if (kind == Server::TaskEnded) PostMessage(server, WM_CLOSE, 0, 0);
    MSG ack{};
    ASSERT_TRUE(PollForAck(client, ack, std::chrono::seconds(5)));
    EXPECT_EQ(static_cast<HWND>(ack.wParam), server);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(ack.lParam)) & DDE_FACK, 0);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(ack.lParam)), commands);
    EXPECT_EQ(GlobalFree(commands), 0);
  }
  EXPECT_EQ(orvanta::tasks::TaskCount(), 1);
}

TEST_F(UserDde, SilentServerIsGivenUpOnAfterTheTimeout) {
  // A session of its own, so that the short time stays this test's.
  const std::string sharedRoot = orvanta::SessionRoot();
  std::string root = ::testing::TempDir() + "dde-timeout-XXXXXX";
  ASSERT_NE(::mkdtemp(root.data()), nullptr);
  orvanta::SetSessionRoot(root);
  ASSERT_TRUE(WriteProfileString("orvanta", "DdeTimeout", "1"));
  const HWND server = CreateWindow("DDESILENT", "silent", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0,
                                   window_test::kInstance, nullptr);
  const HWND client = CreateWindow("DDECLIENT", "client", WS_OVERLAPPEDWINDOW, 20, 20, 100, 100, 0,
                                   0, window_test::kInstance, nullptr);
  // A client that polls and one that waits in GetMessage both get the answer.
  for (const bool polls : {true, false}) {
    SCOPED_TRACE(polls);
    const HGLOBAL commands = Commands("[Wait()]");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PostMessage(server, WM_DDE_EXECUTE, client, MAKELONG(0, commands)));
    MSG ack{};
    if (polls) {
      ASSERT_TRUE(PollForAck(client, ack, std::chrono::seconds(10)));
    } else {
      while (GetMessage(&ack, 0, 0, 0) && ack.message != WM_DDE_ACK) DispatchMessage(&ack);
      ASSERT_EQ(ack.message, WM_DDE_ACK);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(ack.lParam)), 0);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(ack.lParam)), commands);
    // The server's answer, should it come late, is not seen a second time.
    EXPECT_TRUE(PostMessage(client, WM_DDE_ACK, server, MAKELONG(DDE_FACK, commands)));
    EXPECT_FALSE(PeekMessage(&ack, client, WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE));
    GlobalFree(commands);
  }
  orvanta::SetSessionRoot(sharedRoot);
  std::filesystem::remove_all(root);
}

}  // namespace
