#include "print/exclusive_file.h"

#include <fcntl.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdio>

namespace orvanta::detail {

ExclusiveFile CreatePrivateFileIn(const std::string& folder, const std::string& stem) {
  ExclusiveFile made;
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint32_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != sizeof random)
      random = static_cast<uint32_t>(attempt) * 2654435761u;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", random);
    std::string path = folder + "/." + stem + suffix;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      made.file = HostFile(fd);
      made.path = std::move(path);
      return made;
    }
    if (errno != EEXIST) {
      made.error = errno;
      return made;
    }
  }
  made.error = EEXIST;
  return made;
}

}  // namespace orvanta::detail
