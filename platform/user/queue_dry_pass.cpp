#include "platform/user/queue_dry_pass.h"

#include <utility>

#include "platform/user/display/display_backend.h"
#include "platform/user/thread_queue.h"

namespace korvane {
namespace {

thread_local DryPassHook t_hook;
thread_local bool t_inHook = false;

}  // namespace

DryPassHook SetDryPassHook(DryPassHook hook) {
  DryPassHook previous = std::move(t_hook);
  t_hook = std::move(hook);
  return previous;
}

DryPassAnswer RunDryPass(const DryPass& pass) {
  if (!t_hook || t_inHook) return DryPassAnswer::Nothing;
  // A loop that the hook keeps turning never sleeps for a message, where the
  // screen would catch up: it catches up here, before each step.
  user::Display().Present(user::CurrentQueue());
  struct Running {
    Running() { t_inHook = true; }
    ~Running() { t_inHook = false; }
  } running;
  // The hook may replace itself; the one running stays alive meanwhile.
  const DryPassHook hook = t_hook;
  return hook(pass);
}

}  // namespace korvane
