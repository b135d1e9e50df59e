// The one way the kernel opens and creates host files. A DOS program
// expects a file where it names one: anything else (a FIFO, a socket, a
// device, a folder) is refused before it can block the program, and a new
// file is never made through a symbolic link. Devices are refused like the
// rest, /dev/null included: no caller of the layer reads or writes one.
#pragma once

#include <sys/stat.h>

#include <string>

#include "kernel/open_file.h"

namespace orvanta::detail {

enum class HostAccess { Read, Write, ReadWrite };

enum class HostCreation {
  OpenExisting,  // the file must exist; a link to a file is followed
  Truncate,      // made when missing, emptied when there; a final link is refused
  Exclusive,     // made new; nothing of that name may exist, a link included
};

// Files the layer creates are its user's alone.
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kPrivateFolderMode = 0700;

struct HostOpenResult {
  HostFile file;        // valid on success, in blocking mode
  int error = 0;        // errno on failure; EISDIR or ENXIO for what is not a file
  struct stat info {};  // of the file opened
};

// Opens a regular host file. Never blocks on a FIFO or a device: those,
// sockets and folders fail with `error` set and are never truncated.
HostOpenResult OpenHostFile(const std::string& hostPath, HostAccess access,
                            HostCreation creation = HostCreation::OpenExisting);

// Puts `bytes` in place of the file at `hostPath` in one step: written
// whole into a new file beside it, then renamed over it, so a reader sees
// the old text or the new and a failure leaves the old. The file keeps the
// mode of the one it replaces; a new one is private.
bool ReplaceHostFile(const std::string& hostPath, const std::string& bytes);

// Makes one folder for the session, private to its user.
bool MakePrivateFolder(const std::string& hostPath);
// Makes a folder and the ones above it that are missing, each private.
bool MakePrivateFolders(const std::string& hostPath);

}  // namespace orvanta::detail
