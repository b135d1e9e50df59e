// Requests of another program to the running viewer: comapp-host (and a
// bare client for the protocol's edge cases) talks to the viewer through
// its socket while the viewer runs here, and the viewer's title, menus and
// request show what came of it.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "orvanta/descriptor_watch.h"
#include "orvanta/host.h"
#include "orvanta/script.h"
#include "orvanta/testing.h"
#include "viewer/shell/button_bar.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/main_window.h"
#include "viewer/shell/request_listener.h"
#include "viewer/shell/startup.h"
#include "viewer/tests/viewer_session.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

extern char** environ;

#ifdef COMAPP_HOST_PATH

namespace {

using namespace fax_fixtures;

const char kSampleTitle[] = "Zelta View - LETTER.TIF  Page 1/2  High Resolution";
const char kSecondTitle[] = "Zelta View - SECOND.TIF  Page 1/2  High Resolution";

// The viewer reads a request's text upper-cased.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// What a peer process gave back once it is done.
struct Exchange {
  bool done = false;
  int status = -1;     // comapp-host's exit status
  std::string output;  // its stdout and stderr, or the viewer's answer
};

// Reads a descriptor to its end from the viewer's wait; the watch keeps
// the headless run going until then.
void Collect(int fd, Exchange& exchange, std::function<void()> atEnd) {
  orvanta::WatchDescriptor(
      fd, POLLIN,
      [fd, &exchange, atEnd](int, short) {
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
          exchange.output.append(chunk, static_cast<size_t>(n));
          return;
        }
        orvanta::UnwatchDescriptor(fd);
        ::close(fd);
        atEnd();
        exchange.done = true;
      },
      true);
}

class ViewerRequests : public viewer_session::ViewerSession {
 protected:
  // A step: true once it is done; until then the viewer goes on waiting.
  using Wait = std::function<bool()>;

  static Wait Do(std::function<void()> action) {
    return [action] {
      action();
      return true;
    };
  }
  static Wait Script(const std::string& step) {
    return [step] {
      EXPECT_EQ(orvanta::script::RunStep(step), "") << step;
      return true;
    };
  }

  // Runs the viewer with `commandLine` until the steps are done.
  int RunSteps(std::string commandLine, std::vector<Wait> steps) {
    orvanta::testing::ResetWindowing();
    size_t next = 0;
    orvanta::testing::SetIdleHook([&]() -> bool {
      if (next >= steps.size() || !steps[next]()) return false;
      ++next;
      return true;
    });
    orvanta::testing::SetNoInputHandler([] { PostQuitMessage(0); });
    const int status = ViewerWinMain(g_ViewerState.instance, 0, commandLine.data(), SW_SHOWNORMAL);
    EXPECT_EQ(next, steps.size()) << "the viewer ended before every step was done";
    orvanta::testing::SetIdleHook(nullptr);
    return status;
  }

  // comapp-host with `arguments`, started in this session while the viewer
  // waits.
  static Wait Host(std::vector<std::string> arguments, Exchange& exchange) {
    return [arguments, &exchange, started = false]() mutable {
      if (!started) {
        started = true;
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = SpawnHost(arguments, fds[1]);
        ::close(fds[1]);
        if (child <= 0) {
          ::close(fds[0]);
          exchange.done = true;
          return true;
        }
        Collect(fds[0], exchange, [child, &exchange] {
          int status = 0;
          ::waitpid(child, &status, 0);
          exchange.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        });
      }
      return exchange.done;
    };
  }

  // Sends `bytes` as they are over the socket and reads the answer.
  static Wait Client(std::string bytes, Exchange& exchange) {
    return [bytes, &exchange, started = false]() mutable {
      if (!started) {
        started = true;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = Address();
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
        ::shutdown(fd, SHUT_WR);
        Collect(fd, exchange, [] {});
      }
      return exchange.done;
    };
  }

  // comapp-host run to its end while no viewer runs: its status, and its
  // output in `output`.
  static int HostNow(const std::string& arguments, std::string& output) {
    int status = 0;
    output = RunCapture("ORVANTA_ROOT=" + Quote(orvanta::SessionRoot()) + " " +
                            Quote(COMAPP_HOST_PATH) + " " + arguments + " 2>&1",
                        &status);
    return status;
  }

  static std::string Folder() { return viewer_requests::FolderPath(orvanta::SessionRoot()); }
  static std::string SocketPath() { return Folder() + "/" + viewer_requests::kSocketName; }
  // The socket's address as the programs make it: through a descriptor of
  // the folder when the folder's path is too long for an address. The
  // descriptor stays open until the next call, so the address stays good.
  static sockaddr_un Address() {
    static int folder = -1;
    if (folder >= 0) ::close(folder);
    folder = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(folder, 0);
    return viewer_requests::SocketAddress(Folder(), folder);
  }

  std::string Second() const {
    const std::string second = Path("second.tif");
    RunShell("cp " + Quote(Sample()) + " " + Quote(second));
    return second;
  }

 private:
  static pid_t SpawnHost(const std::vector<std::string>& arguments, int output) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
      if (std::string(*e).rfind("ORVANTA_ROOT=", 0) != 0) env.emplace_back(*e);
    env.push_back("ORVANTA_ROOT=" + orvanta::SessionRoot());
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{COMAPP_HOST_PATH};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_GT(child, 0) << "comapp-host did not start";
    return child;
  }
};

TEST_F(ViewerRequests, TheHostsShowRefreshAndPrintReachTheRunningViewer) {
  const std::string second = Second();
  Exchange shown, refreshed, printed;
  RunSteps(DosName(Sample()),
           {Do([] { EXPECT_EQ(Title(), kSampleTitle); }), Host({"show", second}, shown), Do([&] {
              EXPECT_EQ(shown.status, 0) << shown.output;
              EXPECT_EQ(shown.output, "viewer: OK showing " + Upper(DosName(second)) + "\n");
              EXPECT_EQ(Title(), kSecondTitle);
              EXPECT_EQ(g_ViewerState.FaxDocument.currentPage, 1);
              EnableDocumentCommands(false);
            }),
            Host({"refresh"}, refreshed), Do([&] {
              EXPECT_EQ(refreshed.status, 0) << refreshed.output;
              EXPECT_EQ(refreshed.output, "viewer: OK refreshed\n");
              EXPECT_FALSE(Greyed(IDM_NEXT_PAGE));
              EXPECT_FALSE(Greyed(IDM_INVERT));
            }),
            // A print request leaves the shown file and the viewer open.
            Host({"print", Sample()}, printed), Script("wait idle"), Do([&] {
              EXPECT_EQ(printed.status, 0) << printed.output;
              EXPECT_EQ(printed.output, "viewer: OK printing " + Upper(DosName(Sample())) + "\n");
              EXPECT_EQ(Title(), kSecondTitle);
              EXPECT_TRUE(IsWindow(MainWindow()));
              EXPECT_FALSE(g_ViewerState.CommandLineRequest.ExitAfterPrint);
            })});
  struct stat st {};
  EXPECT_NE(::lstat(SocketPath().c_str(), &st), 0) << "the socket outlived the viewer";
}

TEST_F(ViewerRequests, ATextTooLongIsRefusedWholeAndNothingOfItIsRead) {
  // 255 characters reach the command line, which takes no name that long;
  // one more and the viewer never reads the text.
  struct Case {
    size_t length;
    int status;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {255, 1, "IGNORED names no .TIF or .T4 file of at most 159 characters"},
      {256, 1, "REFUSED too long: at most 255 characters of text"},
      {5000, 1, "REFUSED too long: at most 255 characters of text"},
  };
  std::vector<Exchange> exchanges(cases.size());
  std::vector<Wait> steps;
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string text = "C:\\" + std::string(cases[i].length - 7, 'N') + ".TIF";
    ASSERT_EQ(text.size(), cases[i].length);
    steps.push_back(
        Do([] { lstrcpy(g_ViewerState.CommandLineRequest.RequestedFile, "UNTOUCHED"); }));
    steps.push_back(Host({"show", text}, exchanges[i]));
    steps.push_back(Script("wait idle"));
    steps.push_back(Do([&, i] {
      EXPECT_EQ(exchanges[i].status, cases[i].status) << cases[i].length;
      EXPECT_EQ(exchanges[i].output, "comapp-host: the viewer answered: " + cases[i].answer + "\n");
      EXPECT_EQ(Title(), kSampleTitle);
      EXPECT_FALSE(g_ViewerState.CommandLineRequest.hasFile);
      EXPECT_STREQ(g_ViewerState.CommandLineRequest.RequestedFile, "UNTOUCHED");
    }));
  }
  RunSteps(DosName(Sample()), steps);
}

TEST_F(ViewerRequests, EveryOtherLineIsAnsweredWithoutEffect) {
  struct Case {
    std::string bytes;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"REFRESH\r\n", "OK refreshed\n"},
      {"refresh\n", "ERROR not a request: COMMAND <text> or REFRESH\n"},
      {"COMMAND README.TXT\n", "IGNORED names no .TIF or .T4 file of at most 159 characters\n"},
      {"COMMAND \n", "IGNORED names no .TIF or .T4 file of at most 159 characters\n"},
      {std::string("COMMAND A\0.TIF\n", 15), "ERROR the request holds a NUL character\n"},
      {"COMMAND C:\\A.TIF", "ERROR the request does not end with a line feed\n"},
      {"", "ERROR the request does not end with a line feed\n"},
      {"REFRESH\nCOMMAND C:\\A.TIF\n", "OK refreshed\n"},
  };
  std::vector<Exchange> exchanges(cases.size());
  std::vector<Wait> steps;
  for (size_t i = 0; i < cases.size(); ++i) {
    steps.push_back(Client(cases[i].bytes, exchanges[i]));
    steps.push_back(Script("wait idle"));
    steps.push_back(Do([&, i] {
      EXPECT_EQ(exchanges[i].output, cases[i].answer) << i;
      EXPECT_EQ(Title(), kSampleTitle) << i;
    }));
  }
  RunSteps(DosName(Sample()), steps);
}

// What has come back on a connection so far, without waiting: "" when
// nothing has.
std::string AnsweredSoFar(int fd) {
  std::string answer;
  char chunk[512];
  for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;)
    answer.append(chunk, static_cast<size_t>(n));
  return answer;
}

TEST_F(ViewerRequests, IdleClientsNeitherHoldTheViewerNorKeepOthersOut) {
  // Their time is longer than any test: were the viewer waiting for one of
  // them, this test would never end.
  constexpr size_t kHeld = RequestListener::kMostWaiting + 2;
  std::vector<int> held;
  std::vector<Wait> steps = {Do([] {
    g_ViewerState.requestListener->SetLineTime(std::chrono::hours(1));
    EnableDocumentCommands(false);
  })};
  // One connection a step: the viewer takes each before the next comes.
  for (size_t i = 0; i < kHeld; ++i)
    steps.push_back(Do([&] {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const sockaddr_un address = Address();
      EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
      held.push_back(fd);
    }));
  const auto heldOnesWait = [&] {
    EXPECT_EQ(g_ViewerState.requestListener->WaitingConnections(), RequestListener::kMostWaiting);
    for (size_t i = 0; i < RequestListener::kMostWaiting; ++i)
      EXPECT_EQ(AnsweredSoFar(held[i]), "") << i;
  };
  Exchange refreshed, lineAtLast;
  steps.push_back(Do([&] {
    heldOnesWait();
    // Those past the limit are told at once.
    for (size_t i = RequestListener::kMostWaiting; i < kHeld; ++i)
      EXPECT_EQ(AnsweredSoFar(held[i]), "BUSY too many requests under way; try again\n") << i;
  }));
  steps.push_back(Host({"refresh"}, refreshed));
  steps.push_back(Do([&] {
    EXPECT_EQ(refreshed.output, "viewer: OK refreshed\n");
    EXPECT_FALSE(Greyed(IDM_NEXT_PAGE));
  }));
  steps.push_back(Script("menu View > Show whole page"));
  steps.push_back(Do([&] {
    EXPECT_EQ(g_ViewerState.FaxDocument.viewMode, WholePage);
    EXPECT_TRUE(Checked(IDM_WHOLE_PAGE));
    heldOnesWait();
    // A held one that sends its line after all is answered.
    EXPECT_EQ(::send(held[0], "REFRESH\n", 8, MSG_NOSIGNAL), 8);
    Collect(held[0], lineAtLast, [] {});
  }));
  steps.push_back([&] { return lineAtLast.done; });
  steps.push_back(Do([&] {
    EXPECT_EQ(lineAtLast.output, "OK refreshed\n");
    for (size_t i = 1; i < kHeld; ++i) ::close(held[i]);
  }));
  RunSteps(DosName(Sample()), steps);
}

TEST_F(ViewerRequests, AClientThatSendsNoLineIsAnsweredWhenItsTimeIsUp) {
  Exchange idle;
  RunSteps(DosName(Sample()),
           {Do([&] {
              g_ViewerState.requestListener->SetLineTime(std::chrono::milliseconds(0));
              const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
              const sockaddr_un address = Address();
              EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                        0);
              Collect(fd, idle, [] {});
            }),
            [&] { return idle.done; }, Do([&] {
              EXPECT_EQ(idle.output, "ERROR no request came in time\n");
              EXPECT_EQ(g_ViewerState.requestListener->WaitingConnections(), 0u);
            })});
}

TEST_F(ViewerRequests, TheSocketIsTheOwnersAloneAndGoesWithTheViewer) {
  // A folder left open to others is closed up.
  ASSERT_EQ(::mkdir(Folder().c_str(), 0755), 0);
  ::chmod(Folder().c_str(), 0755);
  RunSteps(DosName(Sample()), {Do([] {
             struct stat folder {
             }, socket{};
             ASSERT_EQ(::lstat(Folder().c_str(), &folder), 0);
             EXPECT_TRUE(S_ISDIR(folder.st_mode));
             EXPECT_EQ(folder.st_mode & 0777, 0700u);
             ASSERT_EQ(::lstat(SocketPath().c_str(), &socket), 0);
             EXPECT_TRUE(S_ISSOCK(socket.st_mode));
             EXPECT_EQ(socket.st_mode & 0777, 0600u);
             EXPECT_EQ(socket.st_uid, ::geteuid());
           })});
  struct stat st {};
  EXPECT_NE(::lstat(SocketPath().c_str(), &st), 0);
}

TEST_F(ViewerRequests, ASocketLeftByACrashedViewerIsTakenOver) {
  std::string output;
  EXPECT_EQ(HostNow("refresh", output), 2);
  EXPECT_NE(output.find("no viewer is listening"), std::string::npos) << output;
  // A socket file nobody listens on, as a viewer that crashed leaves it.
  ASSERT_EQ(::mkdir(Folder().c_str(), 0700), 0);
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = Address();
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  EXPECT_EQ(HostNow("show " + Quote(Sample()), output), 2);
  EXPECT_NE(output.find("a socket left by a viewer that ended"), std::string::npos) << output;

  Exchange shown;
  RunSteps(DosName(Sample()), {Host({"show", Second()}, shown), Do([&] {
                                 EXPECT_EQ(shown.status, 0) << shown.output;
                                 EXPECT_EQ(Title(), kSecondTitle);
                               })});
}

TEST_F(ViewerRequests, ASecondViewerLeavesTheSocketToTheFirst) {
  Exchange refreshed;
  RunSteps(DosName(Sample()), {Do([] {
                                 RequestListener second;
                                 EXPECT_EQ(second.Start(orvanta::SessionRoot(), MainWindow()),
                                           RequestListener::State::AnotherViewerListens);
                                 second.Stop();
                                 struct stat st {};
                                 EXPECT_EQ(::lstat(SocketPath().c_str(), &st), 0)
                                     << "the second took the socket away";
                                 EnableDocumentCommands(false);
                               }),
                               Host({"refresh"}, refreshed), Do([&] {
                                 EXPECT_EQ(refreshed.status, 0) << refreshed.output;
                                 EXPECT_FALSE(Greyed(IDM_NEXT_PAGE));
                               })});
}

TEST_F(ViewerRequests, ASessionRootTooLongForASocketAddressStillListens) {
  const std::string root = Path(std::string(120, 'r'));
  orvanta::SetSessionRoot(root);
  ASSERT_GE(SocketPath().size(), sizeof(sockaddr_un::sun_path));
  Exchange shown;
  RunSteps(DosName(Sample()), {Host({"show", Second()}, shown), Do([&] {
                                 EXPECT_EQ(shown.status, 0) << shown.output;
                                 EXPECT_EQ(Title(), kSecondTitle);
                               })});
}

}  // namespace

#endif  // COMAPP_HOST_PATH
