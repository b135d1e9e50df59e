// --help, --version and wrong use, the same for every program.
#include "orvanta/command_line.h"

#include <cstring>
#include <string>

#ifndef ORVANTA_VERSION
#error "the build names the suite's version in ORVANTA_VERSION"
#endif

namespace orvanta {
namespace {

void PrintSynopsis(const ProgramUsage& usage, std::FILE* stream) {
  const char* line = usage.synopsis;
  const char* lead = "usage: ";
  while (*line != '\0') {
    const char* end = std::strchr(line, '\n');
    const size_t length = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
    std::fprintf(stream, "%s%.*s\n", lead, static_cast<int>(length), line);
    lead = "       ";
    line += length;
    if (*line == '\n') ++line;
  }
}

bool IsOption(const char* word) { return word[0] == '-' && word[1] == '-'; }

}  // namespace

const char* SuiteVersion() { return ORVANTA_VERSION; }

StandardOptions ReadStandardOptions(int argc, char** argv, const ProgramUsage& usage,
                                    std::FILE* out, std::FILE* err) {
  StandardOptions result;
  if (argc < 2 || argv[1] == nullptr) return result;
  const char* first = argv[1];
  if (std::strcmp(first, "--help") == 0) {
    PrintSynopsis(usage, out);
    if (*usage.summary != '\0') std::fprintf(out, "\n%s", usage.summary);
    std::fputs(
        "  --help              show this help and exit\n"
        "  --version           show the name and version and exit\n",
        out);
    std::fflush(out);
    result.exitStatus = std::ferror(out) ? 1 : 0;
  } else if (std::strcmp(first, "--version") == 0) {
    std::fprintf(out, "%s %s\n", usage.name, SuiteVersion());
    std::fflush(out);
    result.exitStatus = std::ferror(out) ? 1 : 0;
  } else if (usage.otherOptions == OtherOptions::Refused && std::strcmp(first, "--") == 0) {
    result.firstArgument = 2;
  } else if (usage.otherOptions == OtherOptions::Refused && IsOption(first)) {
    const std::string problem = std::string("unknown option ") + first;
    result.exitStatus = UsageError(usage, problem.c_str(), err);
  }
  return result;
}

int UsageError(const ProgramUsage& usage, const char* problem, std::FILE* err) {
  if (problem != nullptr) std::fprintf(err, "%s: %s\n", usage.name, problem);
  PrintSynopsis(usage, err);
  std::fprintf(err, "Try '%s --help' for more.\n", usage.name);
  return kUsageStatus;
}

}  // namespace orvanta
