// CurrentPhoneBook: the path of the book in use, kept in storage that the
// library takes once and holds until it is unloaded.
#include <cstring>

#include "library_state.h"
#include "phone_book_file.h"

namespace teldir {
namespace {

LPSTR Storage() {
  LibraryState& state = State();
  if (!state.phoneBookStorage) {
    state.phoneBookStorage.Reset(LocalAlloc(LPTR, kPhoneBookPathChars + 1));
    if (!state.phoneBookStorage) return nullptr;
  }
  // A fixed block: the pointer stays valid after the lock is dropped.
  return orvanta::LocalLockGuard<char>(state.phoneBookStorage.Get()).Get();
}

}  // namespace

LPCSTR CurrentPhoneBook() {
  if (!State().hasPhoneBook) return nullptr;
  return Storage();
}

bool SetCurrentPhoneBook(LPCSTR path) {
  LibraryState& state = State();
  if (path == nullptr) {
    state.hasPhoneBook = false;
    return true;
  }
  const size_t length = std::strlen(path);
  LPSTR storage = length <= kPhoneBookPathChars ? Storage() : nullptr;
  if (storage == nullptr) {
    state.hasPhoneBook = false;
    return false;
  }
  std::memmove(storage, path, length + 1);  // the path may be the storage itself
  state.hasPhoneBook = true;
  return true;
}

LPSTR TakeCurrentPhoneBookStorage() {
  LPSTR storage = Storage();
  if (storage == nullptr) return nullptr;
  storage[0] = '\0';
  State().hasPhoneBook = true;
  return storage;
}

}  // namespace teldir
