#include "install_path.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "win16/win16.h"

namespace {

// Brackets, parentheses, commas and quotes end or split a Program Manager
// command; a path holding one would say something else than the path.
constexpr char kRefusedCharacters[] = "()[],\"";

PathVerdict MakeOne(const std::string& directory) {
  if (_mkdir(directory.c_str()) == 0 || errno == EEXIST) return PathVerdict::Accepted;
  return PathVerdict::Invalid;
}

}  // namespace

std::string NormalInstallDirectory(const std::string& typed) {
  std::vector<char> text(typed.begin(), typed.end());
  text.push_back('\0');
  AnsiUpper(text.data());
  return text.data();
}

PathVerdict CheckInstallDirectory(const std::string& directory) {
  if (directory.size() > kMostDirectoryCharacters) return PathVerdict::Invalid;
  if (directory.find_first_of(kRefusedCharacters) != std::string::npos) return PathVerdict::Invalid;
  if (directory.size() < 3 || directory[1] != ':' || directory[2] != '\\')
    return PathVerdict::Invalid;
  const int drive = static_cast<unsigned char>(directory[0]) - 'A';
  switch (GetDriveType(drive)) {
    case 0: return PathVerdict::NoSuchDrive;
    case DRIVE_REMOVABLE: return PathVerdict::RemovableDrive;
    default: return PathVerdict::Accepted;
  }
}

PathVerdict MakeInstallDirectories(const std::string& directory) {
  for (const std::string& folder : {directory, directory + "\\WORK", directory + "\\DVP"}) {
    const PathVerdict made = MakeOne(folder);
    if (made != PathVerdict::Accepted) return made;
  }
  return PathVerdict::Accepted;
}

const char* PathMessage(PathVerdict verdict) {
  switch (verdict) {
    case PathVerdict::Invalid: return "SPECIFIED PATH IS INVALID";
    case PathVerdict::NoSuchDrive: return "SPECIFIED DRIVE DOES NOT EXIST ";
    case PathVerdict::RemovableDrive: return "CAN'T INSTALL ON FLOPPY DISK ";
    case PathVerdict::Accepted: break;
  }
  return nullptr;
}
