// A library loaded the way its outside caller loads it: by file (a bare
// name on the program's own library search path), with its entries found
// by name. It stays loaded until the process ends, as the
// caller keeps it.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "orvanta/program_library.h"

namespace hosts {

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::string& path)
      : path_(path), handle_(orvanta::OpenProgramLibrary(path, RTLD_NOW)) {}

  explicit operator bool() const { return handle_ != nullptr; }

  // The entry of that name as a pointer of the entry's type; false when the
  // library or the entry is missing.
  template <typename Entry>
  bool Find(const char* name, Entry& entry) const {
    entry = handle_ != nullptr ? reinterpret_cast<Entry>(dlsym(handle_, name)) : nullptr;
    return entry != nullptr;
  }

  // Says on stderr why the library or an entry could not be had.
  void SayMissing(const char* program) const {
    const char* why = dlerror();
    std::fprintf(stderr, "%s: cannot load %s: %s\n", program, path_.c_str(),
                 why != nullptr ? why : "an entry is missing");
  }

 private:
  std::string path_;
  void* handle_;
};

}  // namespace hosts
