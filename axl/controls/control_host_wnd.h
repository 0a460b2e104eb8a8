// The host window of a control object: a child of the canvas window that
// holds the real control and hands its events to the execution object that
// owns the control. An ActiveX control in it has a control site.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/wnd.h"

class COleControlSite;
class KcControlObj;
class KcExecutionObj;

class KcControlHostWnd : public CWnd {
 public:
  explicit KcControlHostWnd(KcControlObj* control) : m_control(control) {}
  KcControlHostWnd(const KcControlHostWnd&) = delete;
  KcControlHostWnd& operator=(const KcControlHostWnd&) = delete;

  KcControlObj* GetControlObj() const { return m_control; }
  // The execution object that hears the control's events; not counted.
  void SetEventOwner(KcExecutionObj* owner) { m_eventOwner = owner; }
  KcExecutionObj* GetEventOwner() const { return m_eventOwner; }
  // The site of the ActiveX control the window holds, or null.
  COleControlSite* GetSiteObject() const { return m_site; }
  void SetSiteObject(COleControlSite* site) { m_site = site; }
  // The window is live.
  bool IsLive() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
  // Runs once after the window is made; nothing in the base.
  virtual void OnInitialUpdate() {}
  // The window of the real control: the host's first child, or null.
  virtual CWnd* GetControlWnd() const;
  // Visible, with a control window that takes input.
  virtual bool IsTabStop() const;

  // Moving the focus between the controls of a canvas: Escape gives it to
  // the canvas window; Tab to the next control, Shift+Tab to the previous
  // one, and past either end to the canvas window. True for those keys.
  bool FilterNavigationMessage(UINT message, WPARAM wParam, LPARAM lParam);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The parent's host windows that are tab stops, in the order in which
  // they were made (from the top of the Z order down).
  static void GetTabStopWindowList(CWnd* parent, TPtrList<KcControlHostWnd>* list);

 private:
  KcControlObj* m_control;
  KcExecutionObj* m_eventOwner = nullptr;
  COleControlSite* m_site = nullptr;
};
