// The command-line conventions every program of the suite follows on the
// host: --help and --version are answered before anything of the Windows
// session starts, and wrong use ends with the usage on stderr and status 2.
#pragma once

#include <cstdio>
#include <optional>

#include "orvanta/api.h"

namespace orvanta {

// Exit status of a command line the program cannot take.
constexpr int kUsageStatus = 2;

// How a program treats a leading "--word" other than --help and --version.
enum class OtherOptions {
  // The program takes no options: such a word is refused, and a leading
  // "--" only ends the options, so that the next word may begin with "-".
  Refused,
  // The program reads options of its own and refuses those it does not know
  // itself (through UsageError).
  Own,
};

// What a program says of itself on its command line.
struct ProgramUsage {
  const char* name = "";      // as --version names it: "fax2pbm"
  const char* synopsis = "";  // usage lines without "usage: ", one per line
  const char* summary = "";   // what --help adds: a sentence, then the options
  OtherOptions otherOptions = OtherOptions::Refused;
};

// What the first argument asked for.
struct StandardOptions {
  std::optional<int> exitStatus;  // set: the program ends with it at once
  int firstArgument = 1;          // where the program's own arguments begin
};

// The suite's version, as the build names it.
ORVANTA_API const char* SuiteVersion();

// Looks at the first argument only: "--help" prints the usage and summary on
// `out` and "--version" prints "NAME VERSION", both with status 0; for a
// program that refuses other options, a leading "--" is passed over and any
// other "--word" is answered as UsageError. Touches nothing of the session.
ORVANTA_API StandardOptions ReadStandardOptions(int argc, char** argv, const ProgramUsage& usage,
                                                std::FILE* out = stdout, std::FILE* err = stderr);

// Prints `problem` (when given) and the usage on `err`; gives kUsageStatus.
ORVANTA_API int UsageError(const ProgramUsage& usage, const char* problem = nullptr,
                           std::FILE* err = stderr);

}  // namespace orvanta
