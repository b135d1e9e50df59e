// The headless presenter: the desktop stays in memory (snapshots are taken
// from it) and no input comes but what a script or test gives.
#include <memory>

#include "display/presenter.h"

namespace orvanta::detail::display {
namespace {

class HeadlessPresenter final : public Presenter {
 public:
  orvanta::display::PresenterKind Kind() const override {
    return orvanta::display::PresenterKind::Headless;
  }
  bool WaitForInput(Deadline) override { return false; }
  void PollInput() override {}
  void Beep(UINT) override {}
  void ClipboardOpened() override {}
  void ClipboardChanged() override {}
};

}  // namespace

std::unique_ptr<Presenter> MakeHeadlessPresenter() { return std::make_unique<HeadlessPresenter>(); }

}  // namespace orvanta::detail::display
