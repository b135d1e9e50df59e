// The library-wide state that every caller and every dialog of the library
// shares, and the captions its message boxes use. One copy for the whole
// session; it lives until the library is unloaded.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "orvanta/scoped.h"
#include "win16/win16.h"

namespace teldir {

// Field widths of the phone book and of the dialogs.
constexpr int kPhoneBookPathChars = 160;  // CurrentPhoneBook
constexpr int kNameChars = 199;           // a phone book name
constexpr int kEntryNumberChars = 25;     // a number in a phone book
constexpr int kFoundNumberChars = 78;     // what FindEntry hands out of a number field
constexpr int kDestinationNumberChars = 79;
constexpr int kMessageBufferBytes = 600;  // longest message with a 255-character path

// Captions, exactly as the messages show them.
constexpr char kCaptionPhoneBook[] = "Phone Book";
constexpr char kCaptionFaxDriver[] = "Zelta Telecom Fax Driver";
constexpr char kCaptionTelecomPhoneBook[] = "Zelta Telecom Phone Book";
constexpr char kCaptionTelecomPhoneBookError[] = "Zelta Telecom Phone Book Error";
constexpr char kCaptionFaxDriverPhoneBook[] = "Zelta Telecom Fax Driver : Phone Book";
constexpr char kCaptionFaxDriverPhoneBookError[] = "Zelta Telecom Fax Driver : Phone Book Error";

enum class MailerState : int16_t {
  NoSelection = 1,
  SingleEntry = 2,
  ListSelection = 3,
  AllEntries = 4,
};

struct LibraryState {
  HINSTANCE instance = 0;  // the library's module, owner of its dialog templates
  // Another copy of the library (linked into a test) may have registered
  // the module first; only the copy that registered it takes it away.
  bool registeredModule = false;

  // CurrentPhoneBook (read and set through phone_book_file.h): storage of
  // kPhoneBookPathChars + 1 bytes taken once and kept; `hasPhoneBook` says
  // whether it names a book.
  orvanta::LocalBlock phoneBookStorage;
  bool hasPhoneBook = false;

  // CharWidthTable: 256 int16_t widths of the system font, measured once.
  orvanta::GlobalBlock charWidthTable;

  char messageBuffer[kMessageBufferBytes] = {};  // MessageBuffer

  // Shared by the destination and editing dialogs.
  int16_t rememberedSelection = -1;
  MailerState mailerState = MailerState::NoSelection;
  orvanta::GlobalBlock selectionIndexArray;  // int indices, as LB_GETSELITEMS gives them
  WORD selectionCapacity = 0;
  LPSTR transmissionParams = nullptr;  // the caller's buffer of the current call
  RECT mailerWindowRect{};
  char shownEntryName[kNameChars + 1] = {};
  // The destination dialog is setting its combo boxes itself: their edit
  // fields report that change too, and only what the user types may warn.
  bool settingCombos = false;

  // The send-time dialog's values.
  int16_t sendTimeFields[5] = {};
  int16_t minimumYear = 0;

  // The moment the clock is held at (local time), for scripted sessions
  // and tests; none: the host clock.
  std::optional<std::tm> fixedClock;
};

LibraryState& State();

// Composes `format` with one quoted name or path in MessageBuffer and shows
// it in a message box.
void ShowQuoting(HWND owner, LPCSTR format, LPCSTR text, LPCSTR caption, UINT style = MB_OK);

// Frees what the library holds (path storage, width table, selection array)
// and forgets everything else: the state of a freshly loaded library,
// keeping its module. For unloading and for tests.
void ReleaseLibraryState();

}  // namespace teldir
