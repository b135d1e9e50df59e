// Atom tables: the session's global one and the program's local one.
// String atoms are numbered from 0xC000 and counted; "#n" and MAKEINTATOM(n)
// are the integer atom n (1 to 0xBFFF), never stored.
#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "win16/user.h"

namespace {

constexpr ATOM kFirstStringAtom = 0xC000;
constexpr size_t kMaxAtomLength = 255;

struct AtomEntry {
  std::string name;
  int references = 0;
};

class AtomTable {
 public:
  ATOM Add(LPCSTR name) {
    ATOM atom = 0;
    if (IntegerAtom(name, atom)) return atom;
    if (name == nullptr || std::strlen(name) > kMaxAtomLength || name[0] == '\0') return 0;
    if (const ATOM found = Find(name)) {
      entries_[found].references++;
      return found;
    }
    for (ATOM candidate = kFirstStringAtom; candidate != 0; ++candidate) {
      if (entries_.count(candidate) == 0) {
        entries_[candidate] = AtomEntry{name, 1};
        return candidate;
      }
    }
    return 0;
  }

  ATOM Find(LPCSTR name) const {
    ATOM atom = 0;
    if (IntegerAtom(name, atom)) return atom;
    if (name == nullptr) return 0;
    for (const auto& [key, entry] : entries_) {
      if (strcasecmp(entry.name.c_str(), name) == 0) return key;
    }
    return 0;
  }

  ATOM Delete(ATOM atom) {
    if (atom != 0 && atom < kFirstStringAtom) return 0;
    auto it = entries_.find(atom);
    if (it == entries_.end()) return atom;
    if (--it->second.references <= 0) entries_.erase(it);
    return 0;
  }

  UINT Name(ATOM atom, LPSTR buffer, int size) const {
    if (buffer == nullptr || size <= 0 || atom == 0) return 0;
    std::string name;
    if (atom < kFirstStringAtom) {
      name = std::to_string(atom);
      name.insert(name.begin(), '#');
    } else {
      auto it = entries_.find(atom);
      if (it == entries_.end()) return 0;
      name = it->second.name;
    }
    const size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<UINT>(n);
  }

 private:
  // MAKEINTATOM(n) or "#n" with n a decimal number from 1 to 0xBFFF.
  static bool IntegerAtom(LPCSTR name, ATOM& atom) {
    if (name == nullptr) return false;
    if (IS_INTRESOURCE(name)) {
      const auto value = static_cast<uintptr_t>(reinterpret_cast<uintptr_t>(name));
      atom = value > 0 && value < kFirstStringAtom ? static_cast<ATOM>(value) : 0;
      return true;
    }
    if (name[0] != '#' || name[1] == '\0') return false;
    unsigned long value = 0;
    for (const char* p = name + 1; *p != '\0'; ++p) {
      if (*p < '0' || *p > '9') return false;
      value = value * 10 + static_cast<unsigned long>(*p - '0');
      if (value >= kFirstStringAtom) return false;
    }
    atom = static_cast<ATOM>(value);
    return value > 0;
  }

  std::map<ATOM, AtomEntry> entries_;
};

AtomTable& GlobalAtoms() {
  static AtomTable table;
  return table;
}

AtomTable& LocalAtoms() {
  static AtomTable table;
  return table;
}

}  // namespace

ATOM GlobalAddAtom(LPCSTR name) { return GlobalAtoms().Add(name); }
ATOM GlobalFindAtom(LPCSTR name) { return GlobalAtoms().Find(name); }
ATOM GlobalDeleteAtom(ATOM atom) { return GlobalAtoms().Delete(atom); }
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
  return GlobalAtoms().Name(atom, buffer, size);
}
ATOM AddAtom(LPCSTR name) { return LocalAtoms().Add(name); }
ATOM FindAtom(LPCSTR name) { return LocalAtoms().Find(name); }
ATOM DeleteAtom(ATOM atom) { return LocalAtoms().Delete(atom); }
UINT GetAtomName(ATOM atom, LPSTR buffer, int size) {
  return LocalAtoms().Name(atom, buffer, size);
}
