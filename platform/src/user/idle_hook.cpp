// The idle hook and the no-input handler.
#include "user/idle_hook.h"

#include <cstdio>
#include <functional>

#include "guarded.h"
#include "orvanta/testing.h"
#include "user/message_queue.h"
#include "win16/user.h"

namespace orvanta::detail {
namespace {

struct IdleHooks {
  std::function<bool()> idle;
  std::function<void()> noInput;
  bool inIdle = false;
};

IdleHooks& Hooks() {
  static IdleHooks hooks;
  return hooks;
}

}  // namespace

bool RunIdleHook() {
  IdleHooks& hooks = Hooks();
  // A hook that pumps messages itself must not re-enter itself.
  if (!hooks.idle || hooks.inIdle) return false;
  hooks.inIdle = true;
  const std::function<bool()> hook = hooks.idle;
  const bool more = Guarded(Component::User, "idle hook", 0, false, [&] { return hook(); });
  hooks.inIdle = false;
  return more;
}

bool HasIdleHook() { return static_cast<bool>(Hooks().idle); }
bool HasNoInputHandler() { return static_cast<bool>(Hooks().noInput); }

// A headless session that runs out of input ends like closed programs
// instead of waiting for ever.
void RunNoInputHandler() {
  IdleHooks& hooks = Hooks();
  if (hooks.noInput) {
    const std::function<void()> handler = hooks.noInput;
    handler();
    return;
  }
  std::fputs("no input left: ending the session\n", stderr);
  QuitEveryTask();
}

}  // namespace orvanta::detail

namespace orvanta::testing {

void SetIdleHook(std::function<bool()> hook) { detail::Hooks().idle = std::move(hook); }
void SetNoInputHandler(std::function<void()> handler) {
  detail::Hooks().noInput = std::move(handler);
}

}  // namespace orvanta::testing
