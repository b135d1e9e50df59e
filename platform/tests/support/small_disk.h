// A folder that holds few bytes, for the tests of a full disk.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>

namespace test_support {

// A folder that holds `bytes` bytes at most: a tmpfs where the process may
// mount one (in a mount namespace of its own, gone when it ends), otherwise
// a limit of `bytesEach` on every file the process writes.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, size_t bytes) : SmallDisk(folder, bytes, bytes) {}
  SmallDisk(const std::filesystem::path& folder, size_t bytes, size_t bytesEach) : folder_(folder) {
    std::filesystem::create_directories(folder);
    const std::string options = "size=" + std::to_string(bytes);
    if (::unshare(CLONE_NEWNS) == 0 &&
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
      return;
    }
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = bytesEach;
    ::setrlimit(RLIMIT_FSIZE, &small);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~SmallDisk() {
    if (mounted_) {
      ::umount2(folder_.c_str(), MNT_DETACH);
    } else {
      ::setrlimit(RLIMIT_FSIZE, &saved_);
      std::signal(SIGXFSZ, oldHandler_);
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  rlimit saved_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace test_support
