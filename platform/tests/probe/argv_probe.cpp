// A program an installer might have copied: writes the words it was given,
// one a line, the session root and whether a script came with it, into
// $ORVANTA_ROOT/argv.txt (through a file of its own, renamed at the end).
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* root = std::getenv("ORVANTA_ROOT");
  if (root == nullptr) return 1;
  const std::string done = std::string(root) + "/argv.txt";
  const std::string part = done + ".part";
  std::FILE* out = std::fopen(part.c_str(), "wx");
  if (out == nullptr) return 1;
  for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  std::fprintf(out, "root=%s\nscript=%s\n", root, std::getenv("ORVANTA_SCRIPT") ? "yes" : "no");
  std::fclose(out);
  return std::rename(part.c_str(), done.c_str()) == 0 ? 0 : 1;
}
