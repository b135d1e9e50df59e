// The main of a host that plays a library's caller: standard output line
// by line (the tests read it as it comes), then the host's run, or its
// usage and exit status 2 when the arguments are wrong.
#pragma once

#include <cstdio>

namespace hosts {

template <typename Options>
int HostMain(int argc, char** argv, bool (*parse)(int, char**, Options&),
             int (*run)(const Options&), const char* usage) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Options options;
  if (!parse(argc, argv, options)) {
    std::fputs(usage, stderr);
    return 2;
  }
  return run(options);
}

}  // namespace hosts
