// String resources of a module's table.
#include <cstring>

#include "kernel/modules.h"
#include "win16/user.h"

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  const ModuleResources* resources = orvanta::detail::ResourcesOf(instance);
  if (resources == nullptr || resources->strings == nullptr) return 0;
  for (int i = 0; i < resources->stringCount; ++i) {
    const StringResource& entry = resources->strings[i];
    if (entry.id != id || entry.text == nullptr) continue;
    const size_t length = std::strlen(entry.text);
    const size_t copied =
        length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
    std::memcpy(buffer, entry.text, copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
  }
  return 0;
}
