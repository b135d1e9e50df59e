// One step of a script: parsed from its line and carried out.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orvanta::detail::script {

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

// What a user does one after the other, each part at an idle of its own
// (a drag: press, moves, release), so that a loop the first part starts,
// such as a window tracking the mouse, sees the rest arrive.
using LaterParts = std::vector<std::function<void()>>;

// Carries out a step; the empty text when it passed. With `later` the parts
// after the first are left there for the coming idles; without it
// everything is queued at once.
std::string RunParsedStep(const Step& step, Delivery delivery = Delivery::Send,
                          LaterParts* later = nullptr);

// The answer (IDOK ...) an `answer` step names, 0 for none.
int AnswerId(const std::string& word);

}  // namespace orvanta::detail::script
