#include "platform/user/queue_dry_pass.h"

#include <utility>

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
  struct Running {
    Running() { t_inHook = true; }
    ~Running() { t_inHook = false; }
  } running;
  // The hook may replace itself; the one running stays alive meanwhile.
  const DryPassHook hook = t_hook;
  return hook(pass);
}

}  // namespace korvane
