// The window object of a component that a control site holds: the wrappers
// of in-place components (the script control, the web browser) bind to the
// component of a host's site, subclass its window and call it through its
// dispatch interface.
#pragma once

#include "platform/afx/ole/dispatch_driver.h"
#include "platform/afx/wnd.h"

class KcSiteControlWnd : public CWnd {
  DECLARE_DYNAMIC(KcSiteControlWnd)

 public:
  KcSiteControlWnd() = default;
  KcSiteControlWnd(const KcSiteControlWnd&) = delete;
  KcSiteControlWnd& operator=(const KcSiteControlWnd&) = delete;

  // Binds the wrapper to the component of the parent's site with the id
  // (subclassing its window); FALSE when there is none.
  BOOL AttachToSite(UINT nID, CWnd* pParent);
  // Lets the component's window and site go (before the container closes it).
  void DetachFromSite();

 protected:
  // Takes the component's dispatch interface into the driver; FALSE when the
  // component has none.
  BOOL AttachDispatch();

  COleDispatchDriver m_control;
};
