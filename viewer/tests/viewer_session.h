// The viewer run in the test's own process, exactly as the program runs it
// (ViewerWinMain with a command line), with the test's steps given to it
// whenever it waits for input: script steps as a user would act, and checks
// that look at the windows, the menu and the document at that moment.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "viewer/tests/fax_fixtures.h"

namespace viewer_session {

// A script step ("key PageDown", "type 3", "click 1"), or a check or action
// of the test. A command that opens a dialog must be posted (Post), since a
// step runs while the viewer waits and the dialog waits in its turn.
using Step = std::variant<std::string, std::function<void()>>;

class ViewerSession : public fax_fixtures::FaxTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the viewer with `commandLine` until the steps are used up; the
  // program's exit code.
  int Run(std::string commandLine, std::vector<Step> steps);

  // Posts a command to the main window, as a menu choice that opens a
  // dialog would.
  static Step Post(WORD command);
  // Sends a command and waits until it is done.
  static Step Send(WORD command);

  static HWND MainWindow();
  // The image window's client rectangle.
  static RECT ClientOfImage();
  static bool SameRect(const RECT& a, const RECT& b);
  // A click on a button of the bar, where it shows on the screen.
  static std::function<void()> ClickBarButton(int id);
  static std::string Title();
  static UINT MenuState(WORD id);
  static bool Checked(WORD id) { return (MenuState(id) & MF_CHECKED) != 0; }
  static bool Greyed(WORD id) { return (MenuState(id) & MF_GRAYED) != 0; }
  // What the image window's client area shows, 1 for a black pixel.
  static fax_fixtures::Image ShownPixels();

  // The sample: page 1 fine, page 2 standard resolution.
  static std::string Sample();
  // A host path as the program hands it over: its DOS name.
  static std::string DosName(const std::string& hostPath);
};

}  // namespace viewer_session
