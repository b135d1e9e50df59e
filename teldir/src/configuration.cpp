// The phone book in use and the destination lists' directory, as the
// communication application's settings name them.
#include "configuration.h"

#include <cstring>

#include "library_state.h"
#include "open_file.h"
#include "orvanta/files.h"
#include "phone_book_file.h"
#include "teldir/teldir.h"

namespace teldir {
namespace {

constexpr char kPhoneBookSection[] = "PHONE BOOK";
constexpr char kFileNameKey[] = "FILENAME";
constexpr char kParametersSection[] = "PARAMETERS";
constexpr char kDefaultDirKey[] = "DEFAULTDIR";
constexpr char kRootOfC[] = "C:\\";

constexpr char kDefaultBookFailure[] =
    "Failure in creating default phone book file :\"%s\".\nYour disk may be full.";
constexpr char kNamedBookFailure[] =
    "Failure in creating phone book file :\"%s\".\nThis filename may be invalid - check the "
    ".INI file\nOr your disk may be full.";
constexpr char kNoMemory[] = "Memory allocation Failure.\r\nUnable to create Phone Book";
constexpr char kNoSettings[] =
    "Unable to locate COMAPP.INI or Incorrect parameters\r\nUnable to create Phone Book";
constexpr char kBadDirectory[] =
    "Incorrect parameters in COMAPP.INI\r\nUnable to create Phone Book";
constexpr char kEnsureFailure[] =
    "Failure in creating phone book file :\"%s\".\nYour disk may be full";
constexpr char kListBadDirectory[] =
    "Incorrect parameters in COMAPP.INI\r\nUnable to create temporary Phone Book File.";
constexpr char kListNotCreated[] =
    "Unable to create temporary Phone Book File.\nYou disk may be full.";

constexpr char kMissing[] = "\x01";  // a default no setting can hold
constexpr int kListNameChars = 12;   // DLSTnnnn.TPB
constexpr int kLastListNumber = 9999;

}  // namespace

bool ResolvePhoneBook(HWND owner, LPSTR pathOut) {
  char path[kPhoneBookPathChars + 1] = {};
  GetPrivateProfileString(kPhoneBookSection, kFileNameKey, "", path, kPhoneBookPathChars,
                          kComAppIni);
  if (path[0] == '\0') {
    lstrcpy(path, kDefaultPhoneBookPath);
    WritePrivateProfileString(kPhoneBookSection, kFileNameKey, path, kComAppIni);
  }
  if (ExistsOrIsMadeEmpty(path)) {
    lstrcpy(pathOut, path);
    return true;
  }
  const bool isDefault = std::strcmp(path, kDefaultPhoneBookPath) == 0;
  ShowQuoting(owner, isDefault ? kDefaultBookFailure : kNamedBookFailure, path,
              kCaptionFaxDriverPhoneBookError);
  return false;
}

BookCheck EnsurePhoneBook(HWND owner) {
  constexpr int kSettingBytes = 80;  // up to 79 characters of a setting
  if (CurrentPhoneBook() == nullptr) {
    LPSTR path = TakeCurrentPhoneBookStorage();
    if (path == nullptr) {
      MessageBox(owner, kNoMemory, kCaptionFaxDriverPhoneBook, MB_OK);
      return BookCheck::NotAllowed;
    }
    GetPrivateProfileString(kPhoneBookSection, kFileNameKey, "", path, kSettingBytes, kComAppIni);
    if (path[0] == '\0') {
      // The profile functions trim a value, so a directory of spaces reads
      // as empty; only a missing key means that no directory is set.
      GetPrivateProfileString(kParametersSection, kDefaultDirKey, kMissing, path, kSettingBytes,
                              kComAppIni);
      if (std::strcmp(path, kMissing) == 0) {
        path[0] = '\0';
        MessageBox(owner, kNoSettings, kCaptionFaxDriverPhoneBook, MB_OK);
        return BookCheck::NotAllowed;
      }
      if (NormaliseDirectory(path) == nullptr) {
        MessageBox(owner, kBadDirectory, kCaptionFaxDriverPhoneBook, MB_OK);
        return BookCheck::NotAllowed;
      }
      lstrcat(path, kDefaultPhoneBookFileName);
      WritePrivateProfileString(kPhoneBookSection, kFileNameKey, path, kComAppIni);
    }
  }
  LPCSTR book = CurrentPhoneBook();
  if (ExistsOrIsMadeEmpty(book)) return BookCheck::Ready;
  ShowQuoting(owner, kEnsureFailure, book, kCaptionFaxDriverPhoneBook);
  return BookCheck::CannotCreate;
}

LPSTR NormaliseDirectory(LPSTR directory) {
  size_t length = std::strlen(directory);
  while (length > 0 && directory[length - 1] == ' ') directory[--length] = '\0';
  if (length < 2) return nullptr;
  if (directory[length - 1] != '\\') {
    directory[length] = '\\';
    directory[length + 1] = '\0';
  }
  return directory;
}

bool MakeDestinationListName(HWND owner, LPSTR pathOut, orvanta::DosFile& list) {
  char directory[kPhoneBookPathChars + 2] = {};
  GetPrivateProfileString(kParametersSection, kDefaultDirKey, kRootOfC, directory,
                          kPhoneBookPathChars, kComAppIni);
  if (NormaliseDirectory(directory) == nullptr) {
    MessageBox(owner, kListBadDirectory, kCaptionTelecomPhoneBook, MB_OK);
    return false;
  }
  // The path goes into the caller's 128-byte destination field.
  if (static_cast<int>(std::strlen(directory)) + kListNameChars >= kDestinationBytes) {
    MessageBox(owner, kListNotCreated, kCaptionTelecomPhoneBook, MB_OK);
    return false;
  }
  // Made new in one step: a directory others may write in cannot slip a
  // link or a file of theirs under the name between a look and the making.
  char path[kDestinationBytes];
  for (int number = 1; number <= kLastListNumber; ++number) {
    wsprintf(path, "%sDLST%04d.TPB", directory, number);
    orvanta::DosFile made(orvanta::CreateNewFile(path));
    if (made.IsOpen()) {
      list = std::move(made);
      lstrcpy(pathOut, path);
      return true;
    }
    if (GetLastDosError() != DOSERR_FILE_EXISTS) {
      MessageBox(owner, kListNotCreated, kCaptionTelecomPhoneBook, MB_OK);
      return false;
    }
  }
  MessageBox(owner, kListBadDirectory, kCaptionTelecomPhoneBook, MB_OK);
  return false;
}

}  // namespace teldir
