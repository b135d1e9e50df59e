#include "host_modules/host_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace orvanta::detail {
namespace {

// The folder of modules: the platform library's own, as built and as
// installed (lib/orvanta).
std::string ModuleFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&OpenHostModule), &info) == 0 ||
      info.dli_fname == nullptr)
    return ".";
  const std::string library = info.dli_fname;
  const size_t slash = library.rfind('/');
  return slash == std::string::npos ? std::string(".") : library.substr(0, slash);
}

}  // namespace

const void* OpenHostModule(const char* name, size_t tableSize) {
  const std::string path = ModuleFolder() + "/liborvanta-" + name + ".so";
  // Never closed: what the library made lives to the end of the process.
  // Bound lazily: SDL2 brings some sixty libraries whose calls are mostly
  // never made.
  void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), why != nullptr ? why : "?");
    return nullptr;
  }
  using Entry = const void* (*)(size_t);
  const auto entry = reinterpret_cast<Entry>(dlsym(module, "OrvantaHostModuleCalls"));
  const void* calls = entry != nullptr ? entry(tableSize) : nullptr;
  if (calls == nullptr) std::fprintf(stderr, "%s is not a module of this build\n", path.c_str());
  return calls;
}

}  // namespace orvanta::detail
