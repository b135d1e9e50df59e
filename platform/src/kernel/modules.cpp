#include "kernel/modules.h"

#include <cstdint>
#include <string>

#include "handle_space.h"
#include "win16/kernel.h"

namespace orvanta::detail {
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

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool SameNameAnyCase(LPCSTR a, LPCSTR b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (Upper(*a) != Upper(*b)) return false;
  return *a == *b;
}

WORD IdOfNumberName(LPCSTR name) {
  if (name[0] != '#' || name[1] == '\0') return 0;
  unsigned value = 0;
  for (LPCSTR p = name + 1; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + static_cast<unsigned>(*p - '0');
    if (value > 0xFFFF) return 0;
  }
  return static_cast<WORD>(value);
}

const ModuleResources* ResourcesOf(HINSTANCE instance) {
  const Module* m = Modules().Find(instance);
  return m ? m->resources : nullptr;
}

const BitmapResource* FindBitmapResource(HINSTANCE instance, LPCSTR name) {
  const ModuleResources* resources = ResourcesOf(instance);
  if (resources == nullptr) return nullptr;
  return FindNamedEntry(resources->bitmaps, resources->bitmapCount, name);
}

const MenuResource* FindMenuResource(HINSTANCE instance, LPCSTR name) {
  const ModuleResources* resources = ResourcesOf(instance);
  if (resources == nullptr) return nullptr;
  return FindNamedEntry(resources->menus, resources->menuCount, name);
}

const AcceleratorResource* FindAcceleratorResource(HINSTANCE instance, LPCSTR name) {
  const ModuleResources* resources = ResourcesOf(instance);
  if (resources == nullptr) return nullptr;
  return FindNamedEntry(resources->accelerators, resources->acceleratorCount, name);
}

const DialogResource* FindDialogResource(HINSTANCE instance, LPCSTR name) {
  const ModuleResources* resources = ResourcesOf(instance);
  if (resources == nullptr) return nullptr;
  return FindNamedEntry(resources->dialogs, resources->dialogCount, name);
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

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
