// The control container of the programs that show worlds: the class
// library's site manager with two changes. Components inside a control host
// window are placed at their dialog item's coordinates taken as pixels of the
// host (a host is no dialog and has no dialog units), and before a site
// activates its component, the host window that owns the site's container
// hears of it (KcControlHostWnd::OnPreActivateOleObject). The programs
// enable the container with a KcOccManager at start-up.
#pragma once

#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/occ_manager.h"

class KcOleControlContainer : public COleControlContainer {
 public:
  explicit KcOleControlContainer(CWnd* pWnd) : COleControlContainer(pWnd) {}
};

class KcOleControlSite : public COleControlSite {
 public:
  explicit KcOleControlSite(COleControlContainer* pCtrlCont) : COleControlSite(pCtrlCont) {}
  // Tells the host window that owns the container, then activates.
  HRESULT QuickActivate() override;
};

class KcOccManager : public COccManager {
 public:
  KcOccManager() = default;

  // Null when memory runs out.
  COleControlContainer* CreateContainer(CWnd* pWnd) override;
  COleControlSite* CreateSite(COleControlContainer* pCtrlCont) override;

 protected:
  // In a host window the item's rectangle is in the host's pixels.
  HWND CreateDlgControl(CWnd* pWndParent, HWND hwAfter, BOOL bDialogEx, const korvane::user::DialogItem& item,
                        WORD nMsg, const BYTE* lpData, DWORD cb) override;
};
