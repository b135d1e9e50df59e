// A cupsd of the test's own for the printing tests: a private
// configuration, a private socket and a queue that prints into a file,
// made the default queue. The server is stopped by its PID at the end.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/tests/print_support.h"

namespace print_test {

// A queue whose driver passes the PDF through as it is.
inline constexpr char kPassThroughPpd[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASS.PPD"
*Manufacturer: "Test"
*Product: "(Pass)"
*ModelName: "Pass"
*ShortNickName: "Pass"
*NickName: "Pass"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: ""
*PageSize Letter/US Letter: ""
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: ""
*PageRegion Letter/US Letter: ""
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*ImageableArea Letter/US Letter: "18 18 594 774"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*DefaultResolution: 300dpi
)ppd";

class CupsServer {
 public:
  // Makes the server's folder, starts cupsd, adds `queue` (A4, printing
  // into output_) as the default queue and points CUPS_SERVER at the
  // server. False after a failure.
  bool SetUpServer(const std::string& queue) {
    // The server's children run as another user where we are root: they
    // must reach the spool and the output, so the server lives outside the
    // test's private session, in a folder of its own under /tmp (whose
    // short name also keeps the socket's path within an address).
    std::string pattern = "/tmp/orvanta-cups-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "no folder for the server";
      return false;
    }
    server_ = pattern;
    namespace fs = std::filesystem;
    for (const char* folder : {"conf", "spool", "cache", "state", "log", "tmp", "out"})
      fs::create_directories(server_ / folder);
    fs::permissions(server_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(server_ / "out", fs::perms::all);
    socket_ = server_ / "cups.sock";
    output_ = server_ / "out" / (queue + ".pdf");
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    std::ofstream(server_ / "pass.ppd") << kPassThroughPpd;
    if (!StartServer("")) return false;
    std::string said;
    if (!Admin("lpadmin -p " + queue + " -E -v 'file://" + output_.string() + "' -P '" +
                   (server_ / "pass.ppd").string() + "'",
               &said) ||
        !Admin("lpadmin -p " + queue + " -o PageSize=A4", &said) ||
        !Admin("lpadmin -d " + queue, &said)) {
      ADD_FAILURE() << "lpadmin: " << said;
      return false;
    }
    queue_ = queue;
    return true;
  }

  void TearDownServer() {
    StopServer();
    if (spoolMounted_) ::umount2((server_ / "spool").c_str(), MNT_DETACH);
    std::error_code ec;
    if (!server_.empty()) std::filesystem::remove_all(server_, ec);
  }

  bool StartServer(const std::string& extra) {
    std::ofstream(server_ / "conf" / "cupsd.conf")
        << "Listen " << socket_.string() << "\n"
        << "LogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
        << extra
        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
           "  </Limit>\n</Policy>\n";
    std::ofstream(server_ / "conf" / "cups-files.conf")
        << "FileDevice Yes\n"
        << "ServerRoot " << (server_ / "conf").string() << "\n"
        << "RequestRoot " << (server_ / "spool").string() << "\n"
        << "CacheDir " << (server_ / "cache").string() << "\n"
        << "StateDir " << (server_ / "state").string() << "\n"
        << "TempDir " << (server_ / "tmp").string() << "\n"
        << "ErrorLog " << (server_ / "log" / "error_log").string() << "\n"
        << "AccessLog " << (server_ / "log" / "access_log").string() << "\n"
        << "PageLog " << (server_ / "log" / "page_log").string() << "\n";
    const std::string conf = (server_ / "conf" / "cupsd.conf").string();
    const std::string files = (server_ / "conf" / "cups-files.conf").string();
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      // cupsd lives in /usr/sbin, which a user's PATH may lack.
      ::setenv("PATH",
               ("/usr/sbin:" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin"))
                   .c_str(),
               1);
      ::execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 200; ++i) {
      std::string said;
      if (Admin("lpstat -r", &said) && said == "scheduler is running\n") return true;
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        ADD_FAILURE() << "cupsd did not start (is package cups-daemon installed?): "
                      << Slurp(server_ / "log" / "error_log");
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void StopServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = 0;
  }

  // A CUPS command against our server.
  bool Admin(const std::string& command, std::string* output = nullptr) {
    return RunCommand(
        "PATH=/usr/sbin:$PATH CUPS_SERVER='" + socket_.string() + "' " + command + " 2>&1", output);
  }

  // Jobs on the queue that have not finished, as lpstat lists them.
  std::string PendingJobs() {
    std::string text;
    Admin("lpstat -o " + queue_, &text);
    return text;
  }

  bool WaitForOutput() {
    for (int i = 0; i < 200; ++i) {
      if (PendingJobs().empty() && std::filesystem::exists(output_) &&
          std::filesystem::file_size(output_) > 0)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::filesystem::path server_;
  std::filesystem::path socket_;
  std::filesystem::path output_;
  pid_t pid_ = 0;
  bool spoolMounted_ = false;
  std::string queue_;
};

}  // namespace print_test
