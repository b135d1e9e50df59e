#include <dlfcn.h>

#include "teldir/teldir.h"
#include "teldir_test_support.h"

namespace {

// The library as the fax driver loads it: by file, its entries by name.
TEST(LibraryFrameTest, ExportsItsEntriesByNameAndWepReturnsOne) {
  void* library = dlopen(TELDIR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : {"WEP", "GETTRANSMISSIONPARAMS", "PHONEEDITDLGPROC", "DATETIMEDLGPROC",
                           "PHONEMAILERDLGPROC"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  EXPECT_EQ(dlsym(library, "LoadBookIntoList"), nullptr) << "internal operations stay hidden";
  auto* wep = reinterpret_cast<int (*)(int)>(dlsym(library, "WEP"));
  ASSERT_NE(wep, nullptr);
  EXPECT_EQ(wep(0), 1);
  const HMODULE module = GetModuleHandle("TELDIR");
  EXPECT_NE(module, 0);
  dlclose(library);
  EXPECT_EQ(GetModuleHandle("TELDIR"), module) << "the copy already loaded keeps its module";
}

}  // namespace
