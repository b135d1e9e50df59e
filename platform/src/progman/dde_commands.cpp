// Parsing Program Manager's DDE execute strings.
#include "progman/dde_commands.h"

#include <cctype>
#include <string>

namespace orvanta::progman {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  bool Take(char c) {
    if (Peek() != c || AtEnd()) return false;
    ++at_;
    return true;
  }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[at_])) ++at_;
  }
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  bool Name(std::string& out) {
    while (!AtEnd() && std::isalpha(static_cast<unsigned char>(text_[at_])) != 0)
      out += text_[at_++];
    return !out.empty();
  }

  // A quoted argument runs to the next quote; an unquoted one to the comma
  // or parenthesis that ends it and may hold no quote or bracket.
  bool Argument(std::string& out) {
    SkipBlanks();
    if (Take('"')) {
      while (!AtEnd() && text_[at_] != '"') out += text_[at_++];
      if (!Take('"')) return false;
      SkipBlanks();
      return Peek() == ',' || Peek() == ')';
    }
    while (!AtEnd() && text_[at_] != ',' && text_[at_] != ')') {
      const char c = text_[at_];
      if (c == '"' || c == '(' || c == '[' || c == ']') return false;
      out += c;
      ++at_;
    }
    while (!out.empty() && IsBlank(out.back())) out.pop_back();
    return !AtEnd();
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

bool Command(Reader& in, DdeCommand& command) {
  if (!in.Take('[')) return false;
  in.SkipBlanks();
  if (!in.Name(command.name)) return false;
  in.SkipBlanks();
  if (in.Take('(')) {
    for (;;) {
      std::string argument;
      if (!in.Argument(argument)) return false;
      command.arguments.push_back(std::move(argument));
      if (in.Take(')')) break;
      if (!in.Take(',')) return false;
    }
    in.SkipBlanks();
  }
  return in.Take(']');
}

}  // namespace

std::optional<std::vector<DdeCommand>> ParseDdeCommands(std::string_view text) {
  if (text.size() > kMaxExecuteBytes) return std::nullopt;
  Reader in(text);
  std::vector<DdeCommand> commands;
  in.SkipBlanks();
  while (!in.AtEnd()) {
    DdeCommand command;
    if (!Command(in, command)) return std::nullopt;
    commands.push_back(std::move(command));
    in.SkipBlanks();
  }
  if (commands.empty()) return std::nullopt;
  return commands;
}

}  // namespace orvanta::progman
