// The main of a host that plays a library's caller: --help and --version
// before anything else, standard output line by line (the tests read it as
// it comes), then the host's run, or its usage and exit status 2 when the
// arguments are wrong.
#pragma once

#include <cstdio>

#include "orvanta/command_line.h"

namespace hosts {

template <typename Options>
int HostMain(int argc, char** argv, bool (*parse)(int, char**, Options&),
             int (*run)(const Options&), const orvanta::ProgramUsage& usage) {
  const orvanta::StandardOptions standard = orvanta::ReadStandardOptions(argc, argv, usage);
  if (standard.exitStatus) return *standard.exitStatus;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Options options;
  if (!parse(argc, argv, options)) return orvanta::UsageError(usage);
  return run(options);
}

}  // namespace hosts
