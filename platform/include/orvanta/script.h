// The headless script harness: a program's input given as text, one step a
// line, run whenever the program waits for input.
//
//   wait idle                  let the program finish what it is doing
//   menu File > Open...        choose a menu item by its texts ("&" and the
//                              "\t..." part ignored; "System > Close" for
//                              the system menu)
//   key Ctrl+W                 press a key with modifiers (Ctrl, Shift, Alt)
//   type some text             type characters: all after the one blank
//                              that ends the verb, blanks included
//   click ID | click X Y       a control of the active window (a combo box
//                              at its field), or a point
//   drag X1 Y1 X2 Y2           press the left button, move and release it,
//                              each at an idle of its own (a loop that
//                              tracks the mouse sees them all)
//   select ID TEXT             choose a list or combo box item by its text
//                              or its text up to a TAB; an item of a list
//                              of several selections is clicked
//   expect-message TEXT        a message box with this text has appeared
//                              ("\n" a line break, "\\" one backslash);
//   answer OK|Cancel|Yes|No    ...and is answered so
//   expect-title TEXT          the active window's title
//   expect-text ID TEXT        a control's text
//   snapshot FILE.png          the desktop as a PNG
//   close                      WM_CLOSE to the active window
//   # comment
//
// A failed step prints "script: line N: ..." on stderr and ends the process
// with exit code 3 (a test may install its own failure handler instead).
// A script file in UTF-8 is read as Windows-1252 text; one that is not
// UTF-8 is taken as Windows-1252 already.
#pragma once

#include <functional>
#include <string>

#include "orvanta/api.h"
#include "win16/types.h"

namespace orvanta::script {

// Runs one step now; the empty text when it passed, otherwise what failed.
// Its input is queued at once (a drag's press, moves and release too).
ORVANTA_API std::string RunStep(const std::string& step);

// Queues a script: its steps run one at a time from the idle hook. When the
// last has run the hook gives no more input and the session ends.
ORVANTA_API void Start(const std::string& text);
ORVANTA_API bool StartFile(const std::string& hostPath);
// Steps not yet run.
ORVANTA_API int PendingSteps();

// Called for a failed step (line number from 1, message); null restores
// the default (stderr and exit code 3).
ORVANTA_API void SetFailureHandler(std::function<void(int line, const std::string&)> handler);

// The desktop surface as a PNG file; false when it cannot be written.
ORVANTA_API bool WriteDesktopPng(const std::string& hostPath);

}  // namespace orvanta::script
