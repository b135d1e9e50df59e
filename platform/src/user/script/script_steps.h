// One step of a script: parsed from its line and carried out.
#pragma once

#include <string>
#include <vector>

namespace win16::detail::script {

// The words of a step: its verb and the rest of the line.
struct Step {
  int line = 0;
  std::string verb;
  std::string rest;
};

// Splits a script into steps, leaving out blank lines and comments.
std::vector<Step> ParseScript(const std::string& text);

// How a menu step hands its command to the window.
enum class Delivery {
  Send,  // at once, before the step returns
  Post,  // through the queue: for steps run while the program waits for
         // input, so that a dialog the command opens runs its own loop
};

// Carries out a step; the empty text when it passed.
std::string RunParsedStep(const Step& step, Delivery delivery = Delivery::Send);

// The answer (IDOK ...) an `answer` step names, 0 for none.
int AnswerId(const std::string& word);

}  // namespace win16::detail::script
