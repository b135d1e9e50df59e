// The phone book reader on arbitrary book bytes, as a user or another
// program may have left a book: listing it, finding, deleting and adding
// entries. Every listed line is an entry; the lookup and the deletion
// agree on which names are in the book; a deletion takes away exactly one
// stretch of the book and keeps every other byte; an added entry is found.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library_state.h"
#include "orvanta/host.h"
#include "orvanta/testing.h"
#include "phone_book_file.h"
#include "win16/win16.h"

namespace {

constexpr char kBook[] = "C:\\BOOK.PHB";
constexpr int kList = 201;
constexpr size_t kMostNames = 4;  // listed names looked up and deleted

std::string& SessionDirectory() {
  static std::string directory;
  return directory;
}

LRESULT CALLBACK HolderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

// The session and a window holding a sorted list box, as the dialogs have.
HWND Start() {
  static HWND holder = 0;
  if (holder != 0) return holder;
  // In memory where there is a place for it: each deletion syncs the new
  // book to its disk, which would cost more than all the reading.
  const char* tmp = std::getenv("TMPDIR");
  if (tmp == nullptr) tmp = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(tmp) + "/bookfuzzXXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  SessionDirectory() = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(SessionDirectory(), ignored);
  });
  orvanta::SetSessionRoot(pattern);
  WNDCLASS wc{};
  wc.lpfnWndProc = &HolderProc;
  wc.lpszClassName = "BOOKFUZZHOLDER";
  RegisterClass(&wc);
  holder = CreateWindow("BOOKFUZZHOLDER", "", WS_POPUP, 0, 0, 400, 300, 0, 0, 0, nullptr);
  CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT | LBS_USETABSTOPS | LBS_EXTENDEDSEL, 0, 0, 300,
               200, holder, static_cast<HMENU>(kList), 0, nullptr);
  return holder;
}

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

std::string HostBook() { return SessionDirectory() + "/drive_c/BOOK.PHB"; }

void WriteBook(const std::string& bytes) {
  std::ofstream(HostBook(), std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBook() {
  std::ifstream in(HostBook(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `after` is `before` without one stretch of bytes.
bool OneStretchLess(const std::string& before, const std::string& after) {
  if (after.size() >= before.size()) return false;
  size_t same = 0;
  while (same < after.size() && before[same] == after[same]) ++same;
  const size_t cut = before.size() - after.size();
  return before.compare(same + cut, std::string::npos, after, same, std::string::npos) == 0;
}

// Find and Delete agree on the name; a deletion cuts one stretch.
void LookUpAndDelete(const std::string& bytes, std::string name) {
  WriteBook(bytes);
  std::vector<char> text(name.begin(), name.end());
  text.push_back('\0');
  char fullName[teldir::kNameChars + 1];
  char number[teldir::kFoundNumberChars + 1];
  const teldir::FindResult found = teldir::FindEntry(text.data(), fullName, number);
  Check(found != teldir::FindResult::NoBook);
  const teldir::BookChange deleted = teldir::DeleteEntry(0, text.data());
  Check((found == teldir::FindResult::Found) == (deleted == teldir::BookChange::Done));
  const std::string after = ReadBook();
  if (deleted == teldir::BookChange::Done)
    Check(OneStretchLess(bytes, after));
  else
    Check(after == bytes);
}

}  // namespace

// The session, the windows, the list's font and the message boxes' fonts,
// once: what they take lives as long as the process.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const HWND holder = Start();
  WriteBook("Warm\t1\r\n");
  teldir::LoadBookIntoList(holder, kList, kBook);
  char warm[] = "Warm";
  teldir::AddEntry(0, warm, "1");  // refused: the name is there
  char none[] = "None";
  teldir::DeleteEntry(0, none);  // not found
  orvanta::testing::ClearRecords();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const HWND holder = Start();
  orvanta::testing::ClearRecords();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteBook(bytes);
  Check(teldir::LoadBookIntoList(holder, kList, kBook) == 0);

  std::vector<std::string> names;
  const LRESULT count = SendDlgItemMessage(holder, kList, LB_GETCOUNT, 0, 0);
  Check(count >= 0 && count <= 32767);
  for (LRESULT i = 0; i < count; ++i) {
    char line[teldir::kEntryListTextBytes + 1] = {};
    const LRESULT length = SendDlgItemMessage(holder, kList, LB_GETTEXTLEN, i, 0);
    Check(length >= 0 && length < teldir::kEntryListTextBytes);
    SendDlgItemMessage(holder, kList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
    const char* tab = std::strchr(line, '\t');
    Check(tab != nullptr);  // every listed line is an entry
    if (names.size() < kMostNames) names.emplace_back(line, static_cast<size_t>(tab - line));
  }
  // A name from the input itself, which may be no entry's.
  names.emplace_back(bytes.substr(0, std::min<size_t>(bytes.find_first_of("\t\r\n"), 12)));
  for (const std::string& name : names)
    if (name.find('\0') == std::string::npos) LookUpAndDelete(bytes, name);

  // An entry added where nothing ends the book early is found again.
  WriteBook(bytes);
  char added[] = "Fuzz Added Name";
  if (bytes.find('\0') == std::string::npos &&
      teldir::AddEntry(0, added, "0123") == teldir::BookChange::Done) {
    char number[teldir::kFoundNumberChars + 1] = {};
    Check(teldir::FindEntry(added, nullptr, number) == teldir::FindResult::Found);
    Check(std::strcmp(number, "0123") == 0);
  }
  return 0;
}
