// Names for temporary files: ~PPPUUUU.TMP in C:\TEMP, or in the root of a
// drive the caller forces.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/host_files.h"
#include "kernel/paths.h"
#include "kernel/session.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

// GetTempFileName's callers give a buffer of 144 bytes, as Windows asks.
constexpr size_t kTempNameBuffer = 144;

DosPath TempFolder(BYTE driveLetter) {
  if (driveLetter & TF_FORCEDRIVE) {
    char letter = static_cast<char>(driveLetter & 0x7F);
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') return DosPath{letter - 'A', {}};
  }
  return DosPath{kDriveC, {"TEMP"}};
}

std::string TempName(const DosPath& folder, LPCSTR prefix, UINT unique) {
  std::string name = "~";
  if (prefix != nullptr) name.append(prefix, ::strnlen(prefix, 3));
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unique));
  name += digits;
  name += ".TMP";
  DosPath file = folder;
  file.names.push_back(name);
  return file.Text();
}

// The tick count: where the search for a free number starts.
UINT StartingNumber() {
  UINT n = static_cast<UINT>(GetTickCount() & 0xFFFF);
  return n == 0 ? 1 : n;
}

void CopyName(const std::string& text, LPSTR out) {
  if (out == nullptr) return;
  size_t n = std::min(text.size(), kTempNameBuffer - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace
}  // namespace orvanta::detail

using namespace orvanta::detail;

int GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
  const DosPath folder = TempFolder(driveLetter);
  if (unique != 0) {
    CopyName(TempName(folder, prefix, unique), tempFileName);
    return unique;
  }
  // The folder of C:\TEMP may have been removed since the session began.
  if (auto where = ResolvePath(folder)) MakePrivateFolders(where->host);
  UINT number = StartingNumber();
  for (int tries = 0; tries < 0xFFFF; ++tries) {
    std::string name = TempName(folder, prefix, number);
    auto resolved = ResolvePath(name.c_str());
    if (!resolved) break;
    // Made new, never through a link; a name taken is passed over.
    HostOpenResult made = OpenHostFile(resolved->host, HostAccess::Write, HostCreation::Exclusive);
    if (made.file.valid()) {
      CopyName(name, tempFileName);
      return number;
    }
    if (made.error != EEXIST) return FailWith(DosErrorOf(made.error, resolved->host), 0);
    number = number == 0xFFFF ? 1 : static_cast<UINT>(number + 1);
  }
  return FailWith(DOSERR_ACCESS_DENIED, 0);
}

BYTE GetTempDrive(char) { return 'C'; }
