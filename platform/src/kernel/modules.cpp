#include "kernel/modules.h"

#include <string>

#include "handle_space.h"
#include "win16/kernel.h"

namespace win16::detail {
namespace {

struct Module {
  std::string name;  // upper case
  const ModuleResources* resources;
};

HandleTable<Module>& Modules() {
  static HandleTable<Module> table(HandleKind::Module);
  return table;
}

std::string UpperName(LPCSTR name) {
  std::string s = name ? name : "";
  // A path names the module by its file's base name without extension.
  if (auto slash = s.find_last_of("\\/:"); slash != std::string::npos) s.erase(0, slash + 1);
  if (auto dot = s.find('.'); dot != std::string::npos) s.erase(dot);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

const ModuleResources* ResourcesOf(HINSTANCE instance) {
  const Module* m = Modules().Find(instance);
  return m ? m->resources : nullptr;
}

}  // namespace win16::detail

using namespace win16::detail;

HINSTANCE RegisterModule(LPCSTR moduleName, const ModuleResources* resources) {
  std::string name = UpperName(moduleName);
  if (HMODULE existing = GetModuleHandle(name.c_str())) return existing;
  return Modules().Add(std::make_unique<Module>(Module{name, resources}));
}

void UnregisterModule(HINSTANCE instance) { Modules().Remove(instance); }

HMODULE GetModuleHandle(LPCSTR moduleName) {
  std::string name = UpperName(moduleName);
  HMODULE found = 0;
  Modules().ForEach([&](HANDLE h, const Module& m) {
    if (found == 0 && m.name == name) found = h;
  });
  return found;
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(FARPROC) {}
