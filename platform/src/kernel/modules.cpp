#include "kernel/modules.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "handle_space.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

// A module, or an instance of a module that runs as a second task.
struct Module {
  std::string name;  // upper case; empty for an instance
  const ModuleResources* resources;
  HMODULE of = 0;                    // an instance's module
  int usage = 1;                     // a module's running instances
  std::vector<HINSTANCE> running{};  // a module's instances, oldest first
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

HMODULE ModuleOfInstance(HINSTANCE instance) {
  const Module* m = Modules().Find(instance);
  return m != nullptr && m->of != 0 ? m->of : instance;
}

HINSTANCE AddModuleInstance(LPCSTR moduleName, const ModuleResources* resources,
                            HINSTANCE* previous) {
  *previous = 0;
  const HMODULE existing = GetModuleHandle(moduleName);
  Module* module = Modules().Find(existing);
  if (module == nullptr) {
    const HINSTANCE first = RegisterModule(moduleName, resources);
    if (Module* made = Modules().Find(first)) made->running = {first};
    return first;
  }
  if (!module->running.empty()) *previous = module->running.back();
  const HINSTANCE instance =
      Modules().Add(std::make_unique<Module>(Module{"", module->resources, existing}));
  if (instance == 0) return 0;
  module = Modules().Find(existing);
  module->running.push_back(instance);
  module->usage++;
  return instance;
}

bool IsLastModuleInstance(HINSTANCE instance) {
  const Module* module = Modules().Find(ModuleOfInstance(instance));
  return module != nullptr && module->usage <= 1;
}

void RemoveModuleInstance(HINSTANCE instance) {
  const HMODULE of = ModuleOfInstance(instance);
  Module* module = Modules().Find(of);
  if (module == nullptr) return;
  auto& running = module->running;
  running.erase(std::remove(running.begin(), running.end(), instance), running.end());
  const bool last = --module->usage <= 0;
  if (of != instance) Modules().Remove(instance);
  if (last) Modules().Remove(of);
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

void UnregisterModule(HINSTANCE instance) {
  const Module* m = Modules().Find(instance);
  if (m != nullptr && m->of != 0) {
    RemoveModuleInstance(instance);
    return;
  }
  Modules().Remove(instance);
}

int GetModuleUsage(HINSTANCE instance) {
  const Module* module = Modules().Find(ModuleOfInstance(instance));
  return module != nullptr ? module->usage : 0;
}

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
