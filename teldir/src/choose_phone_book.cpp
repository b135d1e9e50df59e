#include "choose_phone_book.h"

#include <cstring>

#include "library_state.h"
#include "open_file.h"
#include "win16/commdlg.h"

namespace teldir {
namespace {

constexpr char kFilterText[] =
    "Phone Book Files(*.PHB)|*.phb|Text Files(*.TXT)|*.txt|All Files(*.*)|*.*|";

}  // namespace

bool AddDefaultExtension(LPSTR path, int size) {
  char* lastSlash = std::strrchr(path, '\\');
  if (lastSlash == nullptr) return false;
  if (std::strchr(lastSlash, '.') == nullptr && lstrlen(path) + 4 < size) lstrcat(path, ".PHB");
  return true;
}

bool ChoosePhoneBook(HWND owner, LPSTR pathOut) {
  char filter[sizeof kFilterText];
  std::memcpy(filter, kFilterText, sizeof filter);
  for (char& c : filter)
    if (c == '|') c = '\0';
  char title[kChosenPathBytes] = {};
  pathOut[0] = '\0';

  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = pathOut;
  ofn.nMaxFile = kChosenPathBytes;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = sizeof title;
  ofn.lpstrTitle = "Open Phone Book";
  ofn.Flags = OFN_PATHMUSTEXIST | OFN_SHOWHELP;
  if (!GetOpenFileName(&ofn)) return false;

  if (FileExists(pathOut)) return true;
  if (MessageBox(owner, "The Phone Book chosen does not exist.\nWould you like to create it?",
                 kCaptionFaxDriverPhoneBook, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  AddDefaultExtension(pathOut, kChosenPathBytes);
  // A path the library cannot hold as its book is handed on uncreated; the
  // loading refuses it with its own message.
  if (lstrlen(pathOut) > kPhoneBookPathChars) return true;
  // The name with .PHB added may be an existing book: it is opened, never
  // emptied.
  if (!ExistsOrIsMadeEmpty(pathOut)) {
    ShowQuoting(owner, "Cannot create the Phone Book :\n\"%s\"\nYour disk may be full.", pathOut,
                kCaptionFaxDriverPhoneBookError);
    return false;
  }
  return true;
}

}  // namespace teldir
