// Listing a phone book in a list box: one EntryListText line per entry
// whose number passes the entry rule.
#include <cstring>
#include <string>

#include "configuration.h"
#include "library_state.h"
#include "open_file.h"
#include "phone_book_file.h"
#include "phone_book_lines.h"
#include "phone_number_rules.h"

namespace teldir {
namespace {

constexpr char kOpenFailure[] = "Failure on opening phone book file :\n\"";
constexpr int kLongestListedText = 200;
constexpr char kTooLarge[] =
    "Phone book too large :\n\"%s\"\nOnly %d of its entries can be listed.";

// The book to list, opened for reading; result 0, or the load's failure.
int OpenBookToList(HWND dialog, LPCSTR path, orvanta::DosFile& file) {
  if (path != nullptr) {
    if (std::strlen(path) > kPhoneBookPathChars) {
      SetCurrentPhoneBook(nullptr);
      // Composed apart from MessageBuffer: such a path has no length bound.
      const std::string message = std::string(kOpenFailure) + path + "\"";
      MessageBox(dialog, message.c_str(), kCaptionPhoneBook, MB_OK);
      return 3;
    }
    file = OpenDosFile(path, OF_READ);
    if (!file.IsOpen() || !SetCurrentPhoneBook(path)) {
      file.Reset();
      SetCurrentPhoneBook(nullptr);
      return 3;
    }
    return 0;
  }
  if (LPCSTR current = CurrentPhoneBook()) {
    file = OpenDosFile(current, OF_READ);
    if (!file.IsOpen()) {
      SetCurrentPhoneBook(nullptr);
      return 3;
    }
    return 0;
  }
  char resolved[kPhoneBookPathChars + 1];
  if (!ResolvePhoneBook(dialog, resolved)) {
    SetCurrentPhoneBook(nullptr);
    return 3;
  }
  file = OpenDosFile(resolved, OF_READ);
  if (!file.IsOpen()) {
    SetCurrentPhoneBook(nullptr);
    return 2;
  }
  if (!SetCurrentPhoneBook(resolved)) {
    file.Reset();
    return 3;
  }
  return 0;
}

enum class Offer { Listed, Left, NoRoom };

// An entry whose number passes the entry rule goes into the list.
Offer OfferEntry(HWND dialog, int listId, const BookLine& line) {
  const std::string number(line.bytes + line.tab + 1, static_cast<size_t>(line.NumberLength()));
  if (!IsValidEntryNumber(number.c_str())) return Offer::Left;
  char text[kEntryListTextBytes];
  std::string entry(line.bytes, static_cast<size_t>(line.tab));
  entry += '\t';
  entry += number;
  if (entry.size() >= sizeof text) return Offer::Left;  // never within a line of the format
  std::memcpy(text, entry.c_str(), entry.size() + 1);
  MakeEntryListText(text);
  const LRESULT added =
      SendDlgItemMessage(dialog, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  return added == LB_ERRSPACE ? Offer::NoRoom : Offer::Listed;
}

// The list holds no more: the user is told how much of the book it shows.
void SayTheBookDoesNotFit(HWND dialog, int listId) {
  LibraryState& state = State();
  const LRESULT listed = SendDlgItemMessage(dialog, listId, LB_GETCOUNT, 0, 0);
  wsprintf(state.messageBuffer, kTooLarge, CurrentPhoneBook(), static_cast<int>(listed));
  MessageBox(dialog, state.messageBuffer, kCaptionPhoneBook, MB_OK);
}

// The widths of codes 0 to 255 in the screen's system font; false when
// they cannot be measured.
bool MeasureScreenFont(int (&measured)[256]) {
  const orvanta::WindowDc screen(0);
  return screen && GetCharWidth(screen.Get(), 0, 255, measured) != 0;
}

// A new CharWidthTable, or none when memory or the measurement fails.
orvanta::GlobalBlock MakeCharWidthTable() {
  orvanta::GlobalBlock table(GlobalAlloc(GHND, 256 * sizeof(int16_t)));
  if (!table) return table;
  const orvanta::GlobalLockGuard<int16_t> widths(table.Get());
  int measured[256] = {};
  if (!widths || !MeasureScreenFont(measured)) return orvanta::GlobalBlock();
  for (int i = 0; i < 256; ++i) widths.Get()[i] = static_cast<int16_t>(measured[i]);
  return table;
}

// The widths of the screen's system font, measured at the first need.
const int16_t* CharWidths() {
  LibraryState& state = State();
  if (!state.charWidthTable) {
    state.charWidthTable = MakeCharWidthTable();
    if (!state.charWidthTable) return nullptr;
  }
  // The block never moves here, so the pointer outlives the lock.
  return orvanta::GlobalLockGuard<const int16_t>(state.charWidthTable.Get()).Get();
}

}  // namespace

int LoadBookIntoList(HWND dialog, int listId, LPCSTR path) {
  orvanta::DosFile file;
  if (const int failure = OpenBookToList(dialog, path, file)) return failure;
  SendDlgItemMessage(dialog, listId, LB_RESETCONTENT, 0, 0);
  // Drawn once when it is full, not at every line.
  SendDlgItemMessage(dialog, listId, WM_SETREDRAW, FALSE, 0);
  BookReader reader(file.Get());
  BookLine line;
  bool fits = true;
  while (fits && reader.Next(line))
    fits = line.tab < 0 || OfferEntry(dialog, listId, line) != Offer::NoRoom;
  SendDlgItemMessage(dialog, listId, WM_SETREDRAW, TRUE, 0);
  if (!fits) SayTheBookDoesNotFit(dialog, listId);
  return 0;
}

void MakeEntryListText(LPSTR text) {
  if (text == nullptr || std::strlen(text) > kLongestListedText) return;
  const int16_t* widths = CharWidths();
  if (widths == nullptr) {
    MessageBeep(1);
    return;
  }
  const int spaceWidth = widths[static_cast<unsigned char>(' ')];
  std::string built;
  int width = 0;
  bool tabMet = false;
  for (LPCSTR p = text; *p != '\0'; ++p) {
    if (tabMet) {
      built += *p;
    } else if (*p == '\t') {
      tabMet = true;
      // A font without a space width gets no filling rather than an endless one.
      for (int x = width; spaceWidth > 0 && x < kListColumnPixels; x += spaceWidth) built += ' ';
      built += '\t';
    } else {
      width += widths[static_cast<unsigned char>(*p)];
      if (width < kListColumnPixels) built += *p;
    }
  }
  if (built.size() < static_cast<size_t>(kEntryListTextBytes))
    std::memcpy(text, built.c_str(), built.size() + 1);
}

}  // namespace teldir
