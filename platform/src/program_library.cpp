// The program's library search path, as the loader reports it for the
// program itself.
#include "orvanta/program_library.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <vector>

namespace orvanta {

void* OpenProgramLibrary(const std::string& name, int flags) {
  if (name.find('/') != std::string::npos) return dlopen(name.c_str(), flags);
  void* program = dlopen(nullptr, RTLD_LAZY);
  Dl_serinfo size{};
  if (program != nullptr && dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0) {
    std::vector<unsigned char> buffer(size.dls_size);
    auto* paths = reinterpret_cast<Dl_serinfo*>(buffer.data());
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, paths) == 0 &&
        dlinfo(program, RTLD_DI_SERINFO, paths) == 0) {
      for (unsigned i = 0; i < paths->dls_cnt; ++i) {
        const std::string candidate = std::string(paths->dls_serpath[i].dls_name) + "/" + name;
        if (::access(candidate.c_str(), F_OK) == 0) return dlopen(candidate.c_str(), flags);
      }
    }
  }
  return dlopen(name.c_str(), flags);  // the system's cache, and dlerror() when nowhere
}

}  // namespace orvanta
