// The session as tools and tests see it (orvanta/host.h).
#include "kernel/paths.h"
#include "kernel/session.h"
#include "orvanta/host.h"

namespace orvanta {

std::string SessionRoot() { return detail::CurrentSession().root; }

void SetSessionRoot(const std::string& hostDirectory) { detail::RestartSession(hostDirectory); }

void MapDrive(char letter, const std::string& hostDirectory) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Y') return;
  detail::CurrentSession().drives.Map(letter - 'A', hostDirectory);
}

std::optional<std::string> HostPathOf(const char* dosPath) {
  auto resolved = detail::ResolvePath(dosPath);
  if (!resolved) return std::nullopt;
  return resolved->host;
}

std::string DosPathOf(const std::string& hostPath) {
  return detail::DosPathOfHost(hostPath).Text();
}

}  // namespace orvanta
