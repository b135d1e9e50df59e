// Profile files on disk: which host file a profile name means, and reading
// and replacing it whole.
#pragma once

#include <optional>
#include <string>

#include "kernel/profile_document.h"

namespace orvanta::detail {

// A bare name lives in the Windows directory; anything else is a DOS path.
std::optional<std::string> ProfileHostPath(const char* fileName);

// The document of a profile file; empty when the file does not exist,
// nothing when it cannot be read (no permission, not a regular file).
std::optional<ProfileDocument> ReadProfile(const std::string& hostPath);

// Replaces the file by way of a new file in the same folder, so a reader
// never sees half of it.
bool WriteProfile(const std::string& hostPath, const ProfileDocument& document);

// Runs before GetProfileString reads WIN.INI, with the section and key it
// asks for (either may be null), so that a component keeping entries of its
// own there (the printer lists) brings them up to date first.
using WinIniReadHook = void (*)(const char* section, const char* key);
void SetWinIniReadHook(WinIniReadHook hook);

}  // namespace orvanta::detail
